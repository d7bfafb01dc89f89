#pragma once
// A composition component seen as an IAnimation: Initialize hides it in its
// first-frame pose, Play shows it and plays its default cut once, and the end
// of the cut applies the end pose, marks it ended and calls the end callback.
// The ended mark stays until the next Initialize, a second Play included.

#include "src/Common/App/IAnimation.h"

#include "engine/core/Handle.h"

#include <functional>
#include <memory>

namespace AfterEffectsToVelde {
class AfterEffectsAnimation;
} // namespace AfterEffectsToVelde

namespace App {

class AeAnimation final : public IAnimation {
public:
    explicit AeAnimation(Engine::Handle<AfterEffectsToVelde::AfterEffectsAnimation> animation);
    // The component's end callback points at this wrapper.
    AeAnimation(const AeAnimation&) = delete;
    AeAnimation& operator=(const AeAnimation&) = delete;

    void Initialize() override;
    void Play() override;
    bool IsEnded() override { return m_isEnded; }
    // The cut's end in seconds; 0 without a component or before its first play.
    float EndTime() override;

    void SetEndCallback(std::function<void()> callback) { m_endAction = std::move(callback); }
    // Pauses the component and ends at once.
    void ForceEnd();

private:
    void OnEnded();

    Engine::Handle<AfterEffectsToVelde::AfterEffectsAnimation> m_animation;
    std::function<void()> m_endAction;
    bool m_isEnded = false;
    // Lives as long as the wrapper: the end callback left on the component
    // does nothing once the wrapper is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace App
