#include "src/Battle/Engine/DamageAnimation/DamageAnimation.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/detail/HierarchyGeneration.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <bit>
#include <limits>
#include <memory>
#include <string>
#include <utility>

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

// The popups' controller, made once: it is plain data that every popup
// reads each frame it shows, so one copy stays in the cache where a copy per
// popup would not.
const std::shared_ptr<const Engine::AnimatorController>& SharedController() {
    static const std::shared_ptr<const Engine::AnimatorController> controller = MakeController();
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
        animator->SetRuntimeAnimatorController(SharedController());
        animator->SetEnabled(false); // stepped by the popup
        const auto popup = root->AddComponent<DamageAnimation>();
        popup->SetValueText(text);
        popup->SetAnimator(animator);
        popup->SetSteppedAnimator(animator);
    });
}

std::size_t DamageAnimationFreeList::First() const {
    for (std::size_t word = 0; word < m_Words.size(); ++word) {
        if (m_Words[word] != 0) return word * 64 + static_cast<std::size_t>(std::countr_zero(m_Words[word]));
    }
    return None;
}

void DamageAnimation::Awake() {
    _self = gameObject().Get();
    gameObject()->SetActive(false);
}

void DamageAnimation::JoinFreeList(std::shared_ptr<DamageAnimationFreeList> freeList, std::size_t index) {
    if (_showing && _freeList != freeList) {
        if (_freeList) _freeList->RemoveShowing();
        if (freeList) freeList->AddShowing();
    }
    _freeList = std::move(freeList);
    _freeIndex = index;
}

void DamageAnimation::OnEnable() {
    _showing = true;
    if (!_freeList) return;
    _freeList->Set(_freeIndex, false);
    _freeList->AddShowing();
}

void DamageAnimation::OnDisable() {
    const bool wasShowing = std::exchange(_showing, false);
    // Only its own switch frees a popup: one under a layer switched off is
    // still showing its number once the layer is back.
    if (!_freeList) return;
    if (wasShowing) _freeList->RemoveShowing();
    const Engine::GameObject* const object = _self ? _self : gameObject().Get();
    if (object && !object->ActiveSelf()) _freeList->Set(_freeIndex, true);
}

void DamageAnimation::OnDestroy() {
    if (!_freeList) return;
    if (std::exchange(_showing, false)) _freeList->RemoveShowing();
    _freeList->Set(_freeIndex, false);
    _freeList->NoteGone();
}

void DamageAnimation::Play(const TextParam& param, std::int32_t amount) {
    if (Engine::Text* const text = _valueText.Get()) {
        text->SetNumber(amount);
        text->SetColor(param.Color);
        text->SetFontSize(param.Size);
    }
    OwnObject().SetActive(true);
    if (Engine::Animator* const animator = _animator.Get()) {
        // The state found in this controller before is at the same place.
        if (_shownState >= 0 && animator->runtimeAnimatorController().get() == _shownController.get()) {
            animator->PlayState(_shownState, 0.0f);
        } else {
            animator->Play(ANIMATION_NAME, 0, 0.0f);
        }
        // Enter the state now, so that this frame's check sees the new play.
        animator->Update(0.0f);
    }
}

bool DamageAnimation::FindShownState(const Engine::Animator& animator) {
    if (animator.GetCurrentStateName(0) != ANIMATION_NAME) return false;
    _shownController = animator.runtimeAnimatorController();
    _shownState = animator.GetCurrentStateIndex(0);
    _shownLength = animator.GetCurrentAnimatorStateInfo(0).length;
    // Above 0 and below infinity, `seconds / length >= 1` holds exactly when
    // `seconds >= length` does, whatever the seconds (a quotient below 1
    // rounds to at most the float below 1; infinite seconds pass both and
    // not-a-number seconds neither).
    const bool quick = _shownLength > 0.0f && _shownLength < std::numeric_limits<float>::infinity();
    // Only the popups' own controller is known to run no code as it steps.
    const bool own = quick && _shownController == SharedController();
    _quickController = own ? _shownController.get() : nullptr;
    _quickState = own ? _shownState : -2;
    return true;
}

inline bool DamageAnimation::SameShapeUnder(std::uint64_t generation) {
    if (!_seenAnimator || _seenAnimator != _stepped || _self->subtreeShape() != _seenShape) return false;
    _seenGeneration = generation;
    return true;
}

inline bool DamageAnimation::SameShape(std::uint64_t generation) {
    return generation == _seenGeneration || SameShapeUnder(generation);
}

// Flattened, as the animator's own frame step is: a steady frame's sample of
// its clip is taken in line (the rest stays out of line).
[[gnu::flatten]] void DamageAnimation::Update() {
    // Under the generation the animator was seen under, it is there: the
    // popup's own, stepped and judged both. It is stepped first, as its own
    // step came first. In the popups' own controller, whose clip only moves,
    // scales and fades the number, a step runs no one's code, so the
    // animator and the tree stand after it; in that state of it, with a
    // length above 0, the check reads only the state's place and time.
    if (SameShape(Engine::Detail::HierarchyGeneration())) [[likely]] {
        if (Engine::Animator* const animator = _stepped;
            animator->runtimeAnimatorController().get() == _quickController && !animator->IsDestroying()) [[likely]] {
            animator->Update(Engine::Time::DeltaTime());
            // Read again through the member, which the step leaves as it
            // was: so no register is kept across the step.
            const Engine::Animator* const stepped = _stepped;
            if (stepped->CurrentStateIndexUnchecked() == _quickState) {
                if (stepped->CurrentStateTimeUnchecked() >= _shownLength) End();
                return;
            }
            CheckAnimator();
            return;
        }
    }
    StepLookedUp();
}

inline void DamageAnimation::LookAgain() {
    _seenAnimator = _animator.Get();
    _stepped = _steppedAnimator.Get();
    _seenShape = _self->subtreeShape();
    _seenGeneration = _seenAnimator && _seenAnimator == _stepped ? Engine::Detail::HierarchyGeneration() : 0;
}

void DamageAnimation::StepLookedUp() {
    if (!SameShape(Engine::Detail::HierarchyGeneration())) LookAgain();
    if (Engine::Animator* const stepped = _stepped; stepped && !stepped->IsDestroying()) {
        stepped->Update(Engine::Time::DeltaTime());
    }
    // The step may have run code (a clip of another controller may switch
    // objects on and off): the check looks at the tree again.
    CheckAnimator();
}

void DamageAnimation::CheckAnimator() {
    if (!SameShape(Engine::Detail::HierarchyGeneration())) LookAgain();
    const Engine::Animator* const animator = _seenAnimator;
    if (!animator) {
        End();
        return;
    }
    const int state = animator->GetCurrentStateIndex(0);
    const bool known =
        state >= 0 && state == _shownState && animator->runtimeAnimatorController().get() == _shownController.get();
    if ((!known && !FindShownState(*animator)) ||
        Engine::Animator::NormalizedTime(animator->GetCurrentStateTime(0), _shownLength) >= 1.0f) {
        End();
    }
}

void DamageAnimation::End() { OwnObject().SetActive(false); }

} // namespace Quarn::Battle::UI
