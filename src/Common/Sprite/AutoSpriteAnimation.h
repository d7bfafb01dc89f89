#pragma once
// A flip-book of sprites, each shown for its own interval.
//
//     object->AddComponent<AutoSpriteAnimation>()
//         ->SetData(stop, {a, b, c}, {0.1f, 0.1f, 0.2f})
//         ->SetLoop(true);
//     animation->StartAnimation();
//
// Each frame while it has an image: in state 0 it shows the current sprite and
// goes to state 1; in state 1 it adds the frame time and, once the sprite's
// interval has run out, moves to the next step for the next frame. So a sprite
// stays for its interval rounded up to whole frames, plus one frame. After the
// last step a looping animation starts over; one that does not loop ends: the
// end callback runs, then the object is destroyed when auto-destroy is set,
// and otherwise the last sprite stays shown (state −1) unless the callback
// started or stopped the animation itself. The number of steps is the smaller
// of the sprite and interval counts.
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Sprite;
} // namespace Engine

class AutoSpriteAnimation : public Engine::Component {
public:
    using SpritePtr = std::shared_ptr<Engine::Sprite>;

    // The image on this object (added when missing), the sprites and intervals;
    // stopped at step 0, showing `sprite`.
    AutoSpriteAnimation* SetData(SpritePtr sprite, std::vector<SpritePtr> sprites, std::vector<float> intervals);
    AutoSpriteAnimation* AutoSetNativeSize(bool value);
    AutoSpriteAnimation* SetLoop(bool value);
    AutoSpriteAnimation* AutoDestroy(bool value);
    AutoSpriteAnimation* SetEndCallback(std::function<void()> action);

    // From step 0, showing the first sprite.
    void StartAnimation();
    // Back to step 0, showing the stop sprite.
    void StopAnimation();

    int State() const noexcept { return mState; }
    int Step() const noexcept { return mStep; }
    int StepLimit() const noexcept { return mStepLimit; }
    const Engine::Handle<Engine::Image>& TargetImage() const noexcept { return mImage; }

protected:
    void Update() override;

private:
    void Show(const SpritePtr& sprite);

    Engine::Handle<Engine::Image> mImage;
    SpritePtr mStopSprite;
    std::vector<SpritePtr> mAnimSprites;
    std::vector<float> mIntervals;
    float mTimer = 0.0f;
    int mStep = 0;
    int mStepLimit = 0;
    int mState = -1;
    bool mbSetNativeSize = false;
    bool mbLoop = false;
    bool mbAutoDestroy = false;
    std::function<void()> mEndCallback;
};
