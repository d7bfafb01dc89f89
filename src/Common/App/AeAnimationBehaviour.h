#pragma once
// A component on a battle template that holds one composition component and
// plays it as an IAnimation, with reset and an end callback. Initialize must
// come first (when the owner wakes); IsEnded, IsPlaying, SetEndCallback and
// Play need the wrapper it makes.

#include "src/Common/App/AeAnimation.h"
#include "src/Common/App/IAnimation.h"

#include "engine/core/Component.h"

#include <functional>
#include <memory>

namespace AfterEffectsToVelde {
class AfterEffectsAnimation;
} // namespace AfterEffectsToVelde

namespace App {

class AeAnimationBehaviour : public Engine::Component, public IAnimation {
public:
    void SetAnimation(Engine::Handle<AfterEffectsToVelde::AfterEffectsAnimation> animation) {
        m_animation = std::move(animation);
    }
    const Engine::Handle<AfterEffectsToVelde::AfterEffectsAnimation>& animation() const noexcept { return m_animation; }

    void Initialize() override;
    void Play() override;
    bool IsEnded() override;
    // 0 before Initialize.
    float EndTime() override;

    // Hidden again, in the first-frame pose, paused and not ended.
    virtual void Reset();
    // Not ended: also true between Initialize and the end of the first play.
    virtual bool IsPlaying();
    virtual void SetEndCallback(std::function<void()> callback);

    // The wrapper; null before Initialize.
    AeAnimation* aeAnimation() const noexcept { return m_aeAnimation.get(); }

private:
    Engine::Handle<AfterEffectsToVelde::AfterEffectsAnimation> m_animation;
    std::unique_ptr<AeAnimation> m_aeAnimation;
};

} // namespace App
