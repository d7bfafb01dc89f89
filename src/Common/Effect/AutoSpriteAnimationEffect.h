#pragma once
// An effect that is a sprite flip-book (AutoSpriteAnimation): playing while its
// object is active. Play activates the object and starts the flip-book; Stop
// and Pause deactivate the object. A subclass makes the flip-book's sprites
// when the component wakes (CreateResource).

#include "src/Common/Effect/AbstractEffectBehaviour.h"
#include "src/Common/Sprite/AutoSpriteAnimation.h"

#include "engine/core/Handle.h"

namespace Quarn::Common::Effect {

class AutoSpriteAnimationEffect : public AbstractEffectBehaviour {
public:
    // Set by the template.
    Engine::Handle<AutoSpriteAnimation> _autoSpriteAnimation;

    void Play() override;
    void Stop() override;
    void Pause() override;
    bool IsPlaying() const override;
    virtual void CreateResource() = 0;

protected:
    void Awake() override;
};

} // namespace Quarn::Common::Effect
