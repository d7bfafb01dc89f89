/*
 * Animates a button's scale on press and release and keeps a long drag from ending in a click.
 * Start records the resting scale and wires the events. OnPointerDown and OnPointerUp choose a
 * state, SetAnimeCounter loads its start, end and speed, and Update interpolates between them and
 * moves on to the next state. During a drag, OnDrag compares nowPos with touchPos through
 * clickable() and may switch the button off, which OnEndDrag undoes.
 */
#include "src/Common/Button/PushEffectButton.h"

#include "src/App/Utility/ExtensionMethodUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kReferenceWidth = 1334.0f;
constexpr float kReferenceHeight = 750.0f;

Engine::Vector3 Lerp(Engine::Vector3 a, Engine::Vector3 b, float t) {
    // A long frame can push t past 1; the clamp makes the scale stop at b instead of overshooting.
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

// The pointer data of an event trigger's entry (the trigger passes pointer
// events to its pointer entries).
Engine::PointerEventData* AsPointer(Engine::BaseEventData& data) {
    // Null when the data is not a pointer event; the listeners test for that.
    return dynamic_cast<Engine::PointerEventData*>(&data);
}

} // namespace

float PushEffectButton::ScreenRate(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float aspect = w / h;
    const float reference = kReferenceWidth / kReferenceHeight;
    if (aspect < reference) {
        return w / kReferenceWidth;
    }
    if (aspect > reference) {
        return h / kReferenceHeight;
    }
    return 1.0f;
}

void PushEffectButton::Awake() { screenRate = ScreenRate(Engine::Screen::width(), Engine::Screen::height()); }

void PushEffectButton::Start() {
    button = ExtensionMethodUtil::SafeGetComponent<Engine::Button>(*gameObject());
    if (!scaleTrans) {
        scaleTrans = button->transform();
    }
    // Every animated scale is computed from this value and not from the current scale, so repeated
    // presses do not add up.
    baseLocalScale = useForceTargetScale ? forceTargetScale : scaleTrans->localScale();
    // A trigger set by the template ends the setup here: the listeners and the scroll view search
    // below are skipped, and scrollView keeps its template value.
    if (eventTrigger) {
        return;
    }
    // The listeners hold a handle instead of a bare this and test it on each event, so an event
    // that outlives the component is dropped.
    const Engine::Handle<PushEffectButton> self(this);
    eventTrigger = ExtensionMethodUtil::SafeGetComponent<Engine::EventTrigger>(*button->gameObject());
    eventTrigger->AddListener(Engine::EventTriggerType::PointerDown, [self](Engine::BaseEventData& data) {
        auto* pointer = AsPointer(data);
        if (self && pointer) self->OnPointerDown(*pointer);
    });
    eventTrigger->AddListener(Engine::EventTriggerType::PointerUp, [self](Engine::BaseEventData& data) {
        auto* pointer = AsPointer(data);
        if (self && pointer) self->OnPointerUp(*pointer);
    });
    const Engine::Handle<Engine::Transform> parent = button->transform()->parent();
    scrollView = parent ? parent->GetComponentInParent<Engine::ScrollRect>() : Engine::Handle<Engine::ScrollRect>();
    // Without a scroll view the drag listeners are left out, and with them the click blocking in
    // OnDrag.
    if (!scrollView) {
        return;
    }
    const auto trigger = ExtensionMethodUtil::SafeGetComponent<Engine::EventTrigger>(*gameObject());
    trigger->AddListener(Engine::EventTriggerType::BeginDrag, [self](Engine::BaseEventData& data) {
        auto* pointer = AsPointer(data);
        if (self && pointer) self->OnBeginDrag(*pointer);
    });
    trigger->AddListener(Engine::EventTriggerType::Drag, [self](Engine::BaseEventData& data) {
        auto* pointer = AsPointer(data);
        if (self && pointer) self->OnDrag(*pointer);
    });
    trigger->AddListener(Engine::EventTriggerType::EndDrag, [self](Engine::BaseEventData& data) {
        auto* pointer = AsPointer(data);
        if (self && pointer) self->OnEndDrag(*pointer);
    });
}

bool PushEffectButton::ButtonInteractable() const {
    // A button that no longer exists counts as not interactable.
    const Engine::Button* live = button.Get();
    return live && live->interactable();
}

void PushEffectButton::OnPointerDown(Engine::PointerEventData& eventData) {
    // A second press during the swell is ignored, as it would restart the animation from 100 % and
    // move the touch point.
    if (!scaleTrans || !ButtonInteractable() || animeCounter == State::PushDown) {
        return;
    }
    SetAnimeCounter(State::PushDown);
    touchPos = eventData.position;
    nowPos = eventData.position;
}

void PushEffectButton::OnPointerUp(Engine::PointerEventData&) {
    if (!scaleTrans || !ButtonInteractable() || animeCounter == State::PushUp_1) {
        return;
    }
    SetAnimeCounter(State::PushUp_1);
}

void PushEffectButton::SetAnimeCounter(State state) {
    animeCounter = state;
    animeTimer = 0.0f;
    switch (state) {
    case State::PushDown:
        startScaleRate = 1.0f;
        endScaleRate = 1.05f;
        // timeRate is the inverse of the duration, so 8 means an eighth of a second. The None that
        // follows leaves the scale alone, which holds the button at 105 % until the release.
        timeRate = 8.0f;
        nextAnimeCounter = State::None;
        break;
    case State::PushUp_1:
        startScaleRate = 1.05f;
        endScaleRate = 0.97f;
        timeRate = 9.0f;
        // PushUp_2 starts at the 97 % where this phase ends, so the scale does not jump between
        // them.
        nextAnimeCounter = State::PushUp_2;
        break;
    case State::PushUp_2:
        startScaleRate = 0.97f;
        endScaleRate = 1.0f;
        timeRate = 8.0f;
        nextAnimeCounter = State::None;
        break;
    case State::None:
        break;
    default:
        if (scaleTrans) scaleTrans->SetLocalScale(baseLocalScale);
        break;
    }
}

void PushEffectButton::Update() {
    if (animeCounter == State::None || !scaleTrans) {
        return;
    }
    animeTimer += Engine::Time::DeltaTime();
    // In a swell, 0.0625 s at rate 8 gives progress 0.5 and a scale of 102.5 %.
    const float progress = animeTimer * timeRate;
    scaleTrans->SetLocalScale(Lerp(baseLocalScale * startScaleRate, baseLocalScale * endScaleRate, progress));
    // The end scale has already been applied at this point, so a phase reaches its end value
    // however long the frame was.
    if (progress > 1.0f) {
        SetAnimeCounter(nextAnimeCounter);
    }
}

bool PushEffectButton::clickable() const {
    // A zero position stands for no recorded press, which blocks nothing.
    if (touchPos == Engine::Vector2::Zero() || nowPos == Engine::Vector2::Zero()) {
        return true;
    }
    const Engine::Vector2 moved = nowPos - touchPos;
    return std::sqrt(moved.x * moved.x + moved.y * moved.y) <= kClickableDistance;
}

void PushEffectButton::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (scrollView) scrollView->OnBeginDrag(eventData);
}

void PushEffectButton::OnDrag(Engine::PointerEventData& eventData) {
    if (scrollView) scrollView->OnDrag(eventData);
    // Converts screen movement to reference pixels: at a rate of 0.5 a delta of 10 adds 20. Both
    // positions start at the same press point, so their difference is purely in reference pixels.
    nowPos += eventData.delta / screenRate;
    Engine::Button* live = button.Get();
    // Once the button is off, later drag events stop here. Otherwise a second pass would save
    // baseDisableColor over the button's own disabled colour.
    if (!live || !live->interactable() || clickable()) {
        return;
    }
    // Blocks the click without the grey look: the disabled colour becomes the
    // base one until the drag ends.
    Engine::ColorBlock colors = live->colors();
    disableColor = colors.disabledColor;
    colors.disabledColor = baseDisableColor;
    live->SetColors(colors);
    live->SetInteractable(false);
}

void PushEffectButton::OnEndDrag(Engine::PointerEventData& eventData) {
    if (scrollView) scrollView->OnEndDrag(eventData);
    Engine::Button* live = button.Get();
    // An empty colour slot means OnDrag did not switch the button off, so a button disabled
    // elsewhere stays disabled.
    if (!live || live->interactable() || disableColor == kNoSavedColor) {
        return;
    }
    // Must come before OnPointerUp below, which does nothing while the button is not interactable.
    live->SetInteractable(true);
    Engine::ColorBlock colors = live->colors();
    colors.disabledColor = disableColor;
    live->SetColors(colors);
    OnPointerUp(eventData);
    // Empties the slot, so the next drag's end acts only if that drag blocked the button again.
    disableColor = kNoSavedColor;
}

void PushEffectButton::OnDisable() {
    if (!scaleTrans) {
        return;
    }
    // Returns to the resting scale at once, so an animation cut off halfway leaves no odd size
    // behind.
    scaleTrans->SetLocalScale(baseLocalScale);
    animeCounter = State::None;
    animeTimer = 0.0f;
}

void PushEffectButton::stopAndReset() {
    if (!scaleTrans) {
        return;
    }
    // animeTimer can keep its old value, because SetAnimeCounter zeroes it when the next state
    // begins.
    animeCounter = State::None;
    scaleTrans->SetLocalScale(baseLocalScale);
}
