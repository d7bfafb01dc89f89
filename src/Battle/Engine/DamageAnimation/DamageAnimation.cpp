#include "src/Battle/Engine/DamageAnimation/DamageAnimation.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace Quarn::Battle::UI {

namespace {

// The number pops in a little large, rises 60 units and fades out: 0.8 s.
constexpr float kLength = 0.8f;
constexpr float kRise = 60.0f;
constexpr float kTextWidth = 200.0f;
constexpr float kTextHeight = 60.0f;

std::shared_ptr<const Engine::AnimatorController> MakeController() {
    auto clip = std::make_shared<Engine::AnimationClip>(std::string(DamageAnimation::ANIMATION_NAME), kLength, false);
    clip->AddCurve("Value", Engine::AnimatedProperty::AnchoredPositionY, {{0.0f, 0.0f}, {0.5f, kRise}});
    clip->AddCurve("Value", Engine::AnimatedProperty::LocalScaleX, {{0.0f, 1.4f}, {0.1f, 1.0f}});
    clip->AddCurve("Value", Engine::AnimatedProperty::LocalScaleY, {{0.0f, 1.4f}, {0.1f, 1.0f}});
    clip->AddCurve("Value", Engine::AnimatedProperty::ColorA, {{0.0f, 1.0f}, {0.5f, 1.0f}, {kLength, 0.0f}});
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState(std::string(DamageAnimation::ANIMATION_NAME), std::move(clip));
    return controller;
}

} // namespace

void DamageAnimation::RegisterTemplate() {
    if (Engine::Templates::IsRegistered(TemplatePath)) return;
    Engine::Templates::Register(std::string(TemplatePath), [](const Engine::Handle<Engine::GameObject>& root) {
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({kTextWidth, kTextHeight});
        const auto valueObject = Engine::GameObject::Create<Engine::RectTransform>("Value", root->transform());
        valueObject->GetComponent<Engine::RectTransform>()->SetSizeDelta({kTextWidth, kTextHeight});
        const auto text = valueObject->AddComponent<Engine::Text>();
        text->SetAlignment(Engine::TextAnchor::MiddleCenter);
        text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
        text->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
        text->SetRaycastTarget(false);
        valueObject->AddComponent<Engine::Outline>();
        const auto animator = root->AddComponent<Engine::Animator>();
        animator->SetRuntimeAnimatorController(MakeController());
        const auto popup = root->AddComponent<DamageAnimation>();
        popup->SetValueText(text);
        popup->SetAnimator(animator);
    });
}

void DamageAnimation::Awake() { gameObject()->SetActive(false); }

void DamageAnimation::Play(const TextParam& param, std::int32_t amount) {
    if (_valueText) {
        _valueText->SetText(std::to_string(amount));
        _valueText->SetColor(param.Color);
        _valueText->SetFontSize(param.Size);
    }
    gameObject()->SetActive(true);
    if (_animator) {
        _animator->Play(ANIMATION_NAME, 0, 0.0f);
        // Enter the state now, so that this frame's check sees the new play.
        _animator->Update(0.0f);
    }
}

void DamageAnimation::Update() {
    if (!_animator) {
        gameObject()->SetActive(false);
        return;
    }
    const Engine::AnimatorStateInfo info = _animator->GetCurrentAnimatorStateInfo(0);
    if (!info.IsName(ANIMATION_NAME) || info.normalizedTime >= 1.0f) {
        gameObject()->SetActive(false);
    }
}

} // namespace Quarn::Battle::UI
