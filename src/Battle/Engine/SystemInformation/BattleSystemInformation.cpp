/*
 * Builds the banner's object tree in code, with its one clip, and plays that clip on request.
 * Create makes a band stretched across its parent with a "Message" child for the text, then an
 * animator and its helper, and gives the finished parts to the view through SetParts. From then on
 * Play goes through those handles, and IsPlaying passes on the helper's answer. The clip finds the
 * label by its object name, so Create and MakeController must agree on it.
 */
#include "src/Battle/Engine/SystemInformation/BattleSystemInformation.h"

#include "src/Battle/Engine/SystemInformation/BattleSystemInformationPresenter.h"
#include "src/Common/AnimatorHelper.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <memory>
#include <utility>

namespace Quarn::Presentation::Battle::View {

namespace {

// Key times on the clip, in seconds. The banner holds for 1.75 - 0.25 = 1.5 s and fades out over
// what is left of AnimationSeconds, 2.1 - 1.75 = 0.35 s, so a change to that length changes the
// fade out alone.
constexpr float kFadeIn = 0.25f;
constexpr float kFadeOutStart = 1.75f;
constexpr float kBandHeight = 64.0f;
// The band's centre, below the HUD's top row.
constexpr float kBandY = -170.0f;
constexpr int kFontSize = 34;

std::shared_ptr<const Engine::AnimatorController> MakeController() {
    const float length = BattleSystemInformation::AnimationSeconds;
    auto clip =
        std::make_shared<Engine::AnimationClip>(std::string(BattleSystemInformation::ANIM_STATE_NAME), length, false);
    // One alpha curve fades shade and text together, because the canvas group sits on the band and
    // the label is its child.
    clip->AddCurve("", Engine::AnimatedProperty::CanvasGroupAlpha,
                   {{0.0f, 0.0f}, {kFadeIn, 1.0f}, {kFadeOutStart, 1.0f}, {length, 0.0f}});
    // The text slides in from the right while the band fades in.
    clip->AddCurve("Message", Engine::AnimatedProperty::AnchoredPositionX, {{0.0f, 120.0f}, {kFadeIn, 0.0f}});
    auto controller = std::make_shared<Engine::AnimatorController>();
    // Idle has no clip, so with it as the default state nothing moves until the announcement state
    // is asked for by name.
    controller->AddState("Idle")
        .AddState(std::string(BattleSystemInformation::ANIM_STATE_NAME), std::move(clip))
        .SetDefaultState("Idle");
    return controller;
}

} // namespace

Engine::Handle<BattleSystemInformation>
BattleSystemInformation::Create(const Engine::Handle<Engine::Transform>& parent) {
    const auto object = Engine::GameObject::Create<Engine::RectTransform>(
        Presenter::BattleSystemInformationPresenter::ViewObjectName, parent);
    const auto band = object->GetComponent<Engine::RectTransform>();
    // Anchored to both ends of the parent's top edge, so a width delta of 0 means the parent's
    // full width. With the pivot in the middle, the band covers 170 - 32 = 138 to 170 + 32 = 202
    // units below that edge.
    band->SetAnchorMin({0.0f, 1.0f});
    band->SetAnchorMax({1.0f, 1.0f});
    band->SetPivot({0.5f, 0.5f});
    band->SetSizeDelta({0.0f, kBandHeight});
    band->SetAnchoredPosition({0.0f, kBandY});
    object->AddComponent<Engine::CanvasGroup>()->SetAlpha(0.0f);
    const auto shade = object->AddComponent<Engine::Image>();
    shade->SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    // The band stays in the scene while transparent, so it must not catch pointer input meant for
    // what lies under it.
    shade->SetRaycastTarget(false);

    const auto messageObject = Engine::GameObject::Create<Engine::RectTransform>("Message", band);
    const auto messageRect = messageObject->GetComponent<Engine::RectTransform>();
    messageRect->SetAnchorMin({0.0f, 0.0f});
    messageRect->SetAnchorMax({1.0f, 1.0f});
    messageRect->SetSizeDelta({0.0f, 0.0f});
    const auto text = messageObject->AddComponent<Engine::Text>();
    text->SetFontSize(kFontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // A long unit name runs past the rectangle on one line instead of wrapping or being cut off.
    text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    text->SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
    text->SetColor({1.0f, 0.95f, 0.75f, 1.0f});
    text->SetRaycastTarget(false);
    messageObject->AddComponent<Engine::Outline>();

    const auto animator = object->AddComponent<Engine::Animator>();
    animator->SetRuntimeAnimatorController(MakeController());
    // This class never enables the animator itself; it reaches it only through the helper.
    animator->SetEnabled(false);
    const auto helper = object->AddComponent<Common::AnimatorHelper>();
    helper->SetAnimator(animator);
    const auto view = object->AddComponent<BattleSystemInformation>();
    view->SetParts(helper, text);
    return view;
}

void BattleSystemInformation::SetParts(Engine::Handle<Common::AnimatorHelper> animatorHelper,
                                       Engine::Handle<Engine::Text> message) {
    _animatorHelper = std::move(animatorHelper);
    _message = std::move(message);
}

// The text is set before the state starts, so the fade in already shows the new message. A part
// that is not set is skipped.
void BattleSystemInformation::Play(const std::string& message) {
    if (_message) _message->SetText(message);
    if (_animatorHelper) _animatorHelper->Play(ANIM_STATE_NAME);
}

// Without a helper this is false, so whoever waits for the banner's end is not held up.
bool BattleSystemInformation::IsPlaying() const { return _animatorHelper && _animatorHelper->IsPlaying(); }

std::string BattleSystemInformation::MessageText() const { return _message ? _message->text() : std::string(); }

} // namespace Quarn::Presentation::Battle::View
