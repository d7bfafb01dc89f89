#pragma once
// The press animation of the client's buttons: a press swells the button to
// 105 % and holds it there; the release dips it to 97 % and brings it back to
// 100 %, starting from 105 % even when the swell had not finished.
//
// At its start it takes the button on its object (added when missing) and, when
// the template set no event trigger, wires the button's event trigger to
// OnPointerDown and OnPointerUp itself; inside a scroll view it also wires its
// drags through to the scroll view. Once the finger has moved more than 100
// reference pixels (screen pixels over screenRate) the button is switched off
// for the rest of the drag with a disabled colour of baseDisableColor, so the
// release does not click and the button does not look disabled; the end of the
// drag switches it on again with its own colours and plays the release.
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/Color.h"

namespace Engine {
class BaseEventData;
class Button;
class EventTrigger;
class PointerEventData;
class ScrollRect;
class Transform;
} // namespace Engine

class PushEffectButton : public Engine::Component {
public:
    enum class State { None = 0, PushDown = 1, PushExit = 2, PushUp_1 = 3, PushUp_2 = 4 };

    // The touch distance, in reference pixels, up to which a release still clicks.
    static constexpr float kClickableDistance = 100.0f;
    // The toolkit's yellow: the disabled colour slot that holds nothing.
    static constexpr Engine::Color kNoSavedColor{1.0f, 0.921568632f, 0.0156862754f, 1.0f};

    // Template fields.
    Engine::Handle<Engine::Transform> scaleTrans;
    bool useForceTargetScale = false;
    Engine::Vector3 forceTargetScale{1.0f, 1.0f, 1.0f};
    Engine::Handle<Engine::Button> button;
    Engine::Handle<Engine::EventTrigger> eventTrigger;
    Engine::Handle<Engine::ScrollRect> scrollView;

    // State.
    Engine::Color disableColor = kNoSavedColor;
    Engine::Vector2 touchPos{};
    Engine::Vector2 nowPos{};
    Engine::Vector3 baseLocalScale{1.0f, 1.0f, 1.0f};
    State animeCounter = State::None;
    float animeTimer = 0.0f;
    float timeRate = 1.0f;
    float startScaleRate = 1.0f;
    float endScaleRate = 1.0f;
    State nextAnimeCounter = State::None;
    Engine::Color baseDisableColor = Engine::Color::white();
    // Screen pixels per reference pixel (1334 × 750), set when it wakes.
    float screenRate = 1.0f;

    // Screen pixels per reference pixel for a screen of that size: the width's
    // share on screens narrower than the reference, the height's on wider ones.
    static float ScreenRate(int width, int height);

    void OnPointerDown(Engine::PointerEventData& eventData);
    void OnPointerUp(Engine::PointerEventData& eventData);
    // The drags of a button inside a scroll view (wired at the start).
    void OnBeginDrag(Engine::PointerEventData& eventData);
    void OnDrag(Engine::PointerEventData& eventData);
    void OnEndDrag(Engine::PointerEventData& eventData);

    void stopAndReset();
    void setBaseDisableColor(Engine::Color color) { baseDisableColor = color; }
    // Whether the finger is still near enough to its press point for a click.
    bool clickable() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void SetAnimeCounter(State state);
    bool ButtonInteractable() const;
};
