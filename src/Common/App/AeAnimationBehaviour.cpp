/*
 * Switches its own object on and off around the AeAnimation wrapper that Initialize creates, and
 * forwards playback to it.
 */
#include "src/Common/App/AeAnimationBehaviour.h"

#include "src/Common/AfterEffectsToVelde/AfterEffectsAnimation.h"

#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"

namespace App {

namespace {

AeAnimation& Need(const std::unique_ptr<AeAnimation>& wrapper) {
    if (!wrapper) {
        throw Engine::InvalidOperationException("AeAnimationBehaviour needs Initialize first");
    }
    return *wrapper;
}

} // namespace

void AeAnimationBehaviour::Initialize() {
    gameObject()->SetActive(false);
    // A repeated Initialize replaces the wrapper and drops its end callback, so the callback has
    // to be set afterwards; Reset keeps both.
    m_aeAnimation = std::make_unique<AeAnimation>(m_animation);
    m_aeAnimation->Initialize();
}

void AeAnimationBehaviour::Reset() {
    gameObject()->SetActive(false);
    if (m_aeAnimation) {
        m_aeAnimation->Initialize();
    }
}

void AeAnimationBehaviour::Play() {
    // Checked before the object is activated, so a throw leaves it as it was.
    AeAnimation& wrapper = Need(m_aeAnimation);
    gameObject()->SetActive(true);
    wrapper.Play();
}

bool AeAnimationBehaviour::IsEnded() { return Need(m_aeAnimation).IsEnded(); }

bool AeAnimationBehaviour::IsPlaying() { return !IsEnded(); }

void AeAnimationBehaviour::SetEndCallback(std::function<void()> callback) {
    Need(m_aeAnimation).SetEndCallback(std::move(callback));
}

float AeAnimationBehaviour::EndTime() { return m_aeAnimation ? m_aeAnimation->EndTime() : 0.0f; }

} // namespace App
