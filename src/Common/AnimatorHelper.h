#pragma once
// Plays one state of an animator and tells when it has finished.
//
// Play(state) enables the animator and enters the state in this frame. A
// looping state plays until Stop(); a non-looping one stops by itself once its
// normalised time has passed 1. Stopping disables the animator and runs the
// stopped callbacks in the order they were added, once per play (also after a
// state that is missing or has no clip, which is logged as an error). A new
// Play while playing starts over without running the callbacks for the
// interrupted play.
//
// Main thread only.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Quarn::Common {

class AnimatorHelper : public Engine::Component {
public:
    static constexpr std::string_view MissingStateError = "存在しないステートを指定しています";
    static constexpr std::string_view MissingClipError = "AnimatorClipInfo が存在しません";

    // The animator it drives (set by the template).
    void SetAnimator(Engine::Handle<Engine::Animator> animator) { m_Animator = std::move(animator); }
    const Engine::Handle<Engine::Animator>& animator() const noexcept { return m_Animator; }

    virtual void Play(std::string_view stateName);
    void Stop() { Stopped(); }
    bool IsPlaying() const noexcept { return m_isPlaying; }

    void InitializeStoppedEvent(std::function<void()> callback);
    void AddStoppedEvent(std::function<void()> callback);
    void SetAnimatorEnabled(bool enabled);

protected:
    void Stopped();

private:
    Engine::Routine WaitForEnd();
    void StopRoutine();

    Engine::Handle<Engine::Animator> m_Animator;
    std::vector<std::function<void()>> onStopped;
    Engine::Coroutine routine;
    bool m_isPlaying = false;
};

} // namespace Quarn::Common
