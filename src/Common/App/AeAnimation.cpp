/*
 * Drives one composition component through hide, play and end, keeping the ended mark on the
 * wrapper itself. A cut that runs out and ForceEnd both lead to OnEnded.
 */
#include "src/Common/App/AeAnimation.h"

#include "src/Common/AfterEffectsToVelde/AfterEffectsAnimation.h"

#include "engine/core/GameObject.h"

namespace App {

AeAnimation::AeAnimation(Engine::Handle<AfterEffectsToVelde::AfterEffectsAnimation> animation)
    : m_animation(std::move(animation)) {}

void AeAnimation::Initialize() {
    if (AfterEffectsToVelde::AfterEffectsAnimation* animation = m_animation.Get()) {
        animation->gameObject()->SetActive(false);
        animation->SetFirstFrame();
        // The component may have no instance yet, in which case there is nothing to pause.
        if (AfterEffectsToVelde::AfterEffectsInstance* instance = animation->instance()) {
            instance->Pause();
        }
    }
    m_isEnded = false;
}

void AeAnimation::Play() {
    AfterEffectsToVelde::AfterEffectsAnimation* animation = m_animation.Get();
    if (animation == nullptr) {
        return;
    }
    animation->gameObject()->SetActive(true);
    // The component can outlive this wrapper, so the callback holds only a weak token and touches
    // this after checking that the token still lives.
    animation->SetEndCallback([this, alive = std::weak_ptr<int>(m_alive)] {
        if (!alive.expired()) {
            OnEnded();
        }
    });
    animation->Play();
}

float AeAnimation::EndTime() {
    AfterEffectsToVelde::AfterEffectsAnimation* animation = m_animation.Get();
    if (animation == nullptr || animation->instance() == nullptr) {
        return 0.0f;
    }
    return animation->instance()->endSecond();
}

void AeAnimation::ForceEnd() {
    if (AfterEffectsToVelde::AfterEffectsAnimation* animation = m_animation.Get()) {
        animation->Pause();
    }
    OnEnded();
}

void AeAnimation::OnEnded() {
    // Mark and end pose come before the callback, which therefore sees IsEnded true and may call
    // Initialize without having its reset overwritten.
    m_isEnded = true;
    if (AfterEffectsToVelde::AfterEffectsAnimation* animation = m_animation.Get()) {
        animation->SetEndFrame();
    }
    if (m_endAction) {
        m_endAction();
    }
}

} // namespace App
