#pragma once
// What the event system hands to the handlers: the raycast hit, the base event
// data of selection events and the pointer data of pointer events.
//
// A pointer's data lives from its press to its release (one finger) and is
// the same object in every event of that press, so a handler may keep reading
// it while it is called. Main thread only.

#include "engine/core/Handle.h"
#include "engine/core/Vector.h"

#include <vector>

namespace Engine {

class Camera;
class EventSystem;
class GameObject;

// One graphic under a screen point.
struct RaycastResult {
    Handle<GameObject> gameObject;
    // The camera that sees its canvas; null for a canvas drawn on the screen.
    Handle<Camera> eventCamera;
    Vector2 screenPosition{};
    // The point on the graphic's plane, in world space.
    Vector3 worldPosition{};
    // The sorting order of its canvas and its place in the hierarchy (depth
    // first): higher is drawn later, on top.
    int sortingOrder = 0;
    int depth = 0;
    // Its place in the list of hits, 0 the topmost.
    int index = 0;

    bool isValid() const;
};

class BaseEventData {
public:
    explicit BaseEventData(Handle<EventSystem> eventSystem = {}) : m_eventSystem(eventSystem) {}
    virtual ~BaseEventData() = default;

    const Handle<EventSystem>& eventSystem() const noexcept { return m_eventSystem; }
    // The object selected when the event was sent.
    Handle<GameObject> selectedObject() const;

    // A handler marks the event as dealt with; the event system reads it back.
    void Use() noexcept { m_used = true; }
    void Reset() noexcept { m_used = false; }
    bool used() const noexcept { return m_used; }

private:
    Handle<EventSystem> m_eventSystem;
    bool m_used = false;
};

class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    // The finger's id (the touch's fingerId); -1 for the scroll wheel.
    int pointerId = 0;
    // Screen pixels, origin lower left.
    Vector2 position{};
    // Movement since the previous frame.
    Vector2 delta{};
    Vector2 pressPosition{};
    // Scroll wheel movement this frame (y up).
    Vector2 scrollDelta{};

    // The object under the pointer that has (or whose ancestor has) an enter
    // handler; the objects it has entered, innermost first.
    Handle<GameObject> pointerEnter;
    std::vector<Handle<GameObject>> hovered;
    // The object that took the press (a down handler, else a click handler),
    // and the object actually hit by the press.
    Handle<GameObject> pointerPress;
    Handle<GameObject> rawPointerPress;
    Handle<GameObject> lastPress;
    // The object that receives the drags of this press.
    Handle<GameObject> pointerDrag;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // Whether a release over the pressed object still clicks; cleared when
    // the drag goes to another object.
    bool eligibleForClick = false;
    bool dragging = false;
    // Whether the drag starts only past the event system's drag threshold;
    // a handler of the potential drag may turn it off to drag at once.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;

    const Handle<Camera>& enterEventCamera() const noexcept { return pointerCurrentRaycast.eventCamera; }
    const Handle<Camera>& pressEventCamera() const noexcept { return pointerPressRaycast.eventCamera; }
    bool IsPointerMoving() const noexcept { return delta.x != 0.0f || delta.y != 0.0f; }
    bool IsScrolling() const noexcept { return scrollDelta.x != 0.0f || scrollDelta.y != 0.0f; }
};

} // namespace Engine
