/*
 * Fades the overlay by playing one of two clips on its canvas group. SetUpAnimator prepares the
 * object with its clips, controller and helper; Awake then picks up the helper and hides the
 * object. In and Out both show the object first, then set the helper's stopped event and play
 * their state.
 */
#include "src/Common/Scene/Animation/Transition.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <memory>
#include <string>

namespace Quarn::Common::Scene::Animation {

void Transition::SetUpAnimator(const Engine::Handle<Engine::GameObject>& overlay) {
    auto coverIn = std::make_shared<Engine::AnimationClip>(std::string(InState), AnimationSeconds, false);
    coverIn->AddCurve("", Engine::AnimatedProperty::CanvasGroupAlpha, {{0.0f, 0.0f}, {AnimationSeconds, 1.0f}});
    auto coverOut = std::make_shared<Engine::AnimationClip>(std::string(OutState), AnimationSeconds, false);
    coverOut->AddCurve("", Engine::AnimatedProperty::CanvasGroupAlpha, {{0.0f, 1.0f}, {AnimationSeconds, 0.0f}});
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState("Idle")
        .AddState(std::string(InState), coverIn)
        .AddState(std::string(OutState), coverOut)
        .SetDefaultState("Idle");
    // A newly added group starts transparent; one already on the object keeps its alpha.
    if (!overlay->GetComponent<Engine::CanvasGroup>()) {
        overlay->AddComponent<Engine::CanvasGroup>()->SetAlpha(0.0f);
    }
    auto animatorComponent = overlay->AddComponent<Engine::Animator>();
    animatorComponent->SetRuntimeAnimatorController(controller);
    animatorComponent->SetEnabled(false);
    overlay->AddComponent<AnimatorHelper>()->SetAnimator(animatorComponent);
}

void Transition::Awake() {
    // Looked up only here, so the helper has to be on the object before Awake runs. Without it In
    // and Out still show the overlay but play nothing.
    animator = GetComponent<AnimatorHelper>();
    gameObject()->SetActive(false);
}

void Transition::In() {
    gameObject()->SetActive(true);
    if (!animator) return;
    // Clears the callback an earlier Out may have left, which would otherwise hide the overlay
    // while it is meant to cover the screen.
    animator->InitializeStoppedEvent(nullptr);
    animator->Play(InState);
}

void Transition::Out() {
    gameObject()->SetActive(true);
    if (!animator) return;
    const Engine::Handle<Engine::GameObject> self = gameObject();
    animator->InitializeStoppedEvent([self] {
        if (self) self->SetActive(false);
    });
    animator->Play(OutState);
}

} // namespace Quarn::Common::Scene::Animation
