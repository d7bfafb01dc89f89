/*
 * Play enters a state, checks that it exists and has a clip, and for a non-looping clip starts a
 * coroutine that watches the normalised time. The natural end, Stop and both error paths meet in
 * Stopped, which acts only while m_isPlaying is set.
 */
#include "src/Common/AnimatorHelper.h"

#include "engine/base/Log.h"

#include <string>
#include <utility>

namespace Quarn::Common {

void AnimatorHelper::Play(std::string_view stateName) {
    SetAnimatorEnabled(true);
    m_isPlaying = true;
    if (m_Animator) {
        m_Animator->Play(stateName, 0, 0.0f);
        // A zero-length update makes the animator enter the state now, so the state and clip
        // queries below see it.
        m_Animator->Update(0.0f);
    }
    // A watcher left from an interrupted play would otherwise end this one.
    StopRoutine();

    const Engine::AnimatorStateInfo state =
        m_Animator ? m_Animator->GetCurrentAnimatorStateInfo(0) : Engine::AnimatorStateInfo{};
    if (!state.IsName(stateName)) {
        Engine::Log::Error(std::string(MissingStateError) + std::string(stateName));
        Stopped();
        return;
    }
    const auto& clip = m_Animator->NextStateClip(0);
    if (!clip) {
        Engine::Log::Error(std::string(MissingClipError) + std::string(stateName));
        Stopped();
        return;
    }
    if (clip->isLooping()) {
        return;
    }
    routine = StartCoroutine(WaitForEnd());
}

Engine::Routine AnimatorHelper::WaitForEnd() {
    while (m_Animator && m_Animator->GetCurrentAnimatorStateInfo(0).normalizedTime <= 1.0f) {
        co_await Engine::NextFrame{};
    }
    // Cleared first so that Stopped does not try to stop the coroutine it is being called from.
    routine = {};
    Stopped();
}

void AnimatorHelper::StopRoutine() {
    if (routine) {
        StopCoroutine(routine);
        routine = {};
    }
}

void AnimatorHelper::Stopped() {
    if (!m_isPlaying) {
        return;
    }
    StopRoutine();
    SetAnimatorEnabled(false);
    // Cleared before the callbacks run, so a callback that calls Stop does nothing and one that
    // calls Play starts a fresh play.
    m_isPlaying = false;
    // A callback may replace the list or play again; run the ones of this play.
    const std::vector<std::function<void()>> callbacks = onStopped;
    for (const auto& callback : callbacks) {
        if (callback) {
            callback();
        }
    }
}

void AnimatorHelper::InitializeStoppedEvent(std::function<void()> callback) {
    onStopped.clear();
    onStopped.push_back(std::move(callback));
}

void AnimatorHelper::AddStoppedEvent(std::function<void()> callback) { onStopped.push_back(std::move(callback)); }

void AnimatorHelper::SetAnimatorEnabled(bool enabled) {
    if (m_Animator) {
        m_Animator->SetEnabled(enabled);
    }
}

} // namespace Quarn::Common
