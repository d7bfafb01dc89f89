/*
 * Turns touches and the scroll wheel into events on the objects under them. Each frame the current
 * event system raycasts every touch against the graphics, then runs press, release, enter and
 * exit, and drag steps on that finger's stored data, which carries the press from one frame to the
 * next. Scrolling uses separate short-lived data, and the selected object gets its update last.
 * Handlers run in the middle of these steps and may change the selection or the data, so the order
 * of the steps matters.
 */
#include "engine/ui/EventSystem.h"

#include "engine/base/ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

namespace Engine {

namespace {

// Enabled event systems, oldest first; the last is current.
ProcessGlobal<std::vector<Handle<EventSystem>>> s_EventSystems{"the event systems"};

// Whether every raycast filter on the object and its ancestors lets the point
// through.
bool FiltersAccept(const GameObject& object, Vector2 point, const Camera* camera) {
    for (Handle<Transform> at = object.transform(); at; at = at->parent()) {
        for (const Handle<ICanvasRaycastFilter>& filter : at->GetComponents<ICanvasRaycastFilter>()) {
            const ICanvasRaycastFilter* live = filter.Get();
            // The filter interface does not tell whether it is enabled, so the component behind it
            // is asked; a disabled filter lets every point through.
            const auto* component = dynamic_cast<const Component*>(live);
            if (live && component && component->isActiveAndEnabled() && !live->IsRaycastLocationValid(point, camera)) {
                return false;
            }
        }
    }
    return true;
}

bool IsAncestorOrSelf(const Handle<GameObject>& ancestor, const Handle<GameObject>& object) {
    // A null handle on either side is no relation, even when both are null.
    if (!ancestor || !object) {
        return false;
    }
    return object == ancestor || object->transform()->IsChildOf(ancestor->transform());
}

} // namespace

bool RaycastResult::isValid() const { return static_cast<bool>(gameObject); }

Handle<GameObject> BaseEventData::selectedObject() const {
    return m_eventSystem ? m_eventSystem->currentSelectedGameObject() : Handle<GameObject>();
}

Handle<EventSystem> EventSystem::current() {
    auto& systems = s_EventSystems.Get();
    // Event systems that are gone are dropped first, so that the last entry is a live one.
    std::erase_if(systems, [](const Handle<EventSystem>& system) { return !system; });
    return systems.empty() ? Handle<EventSystem>() : systems.back();
}

void EventSystem::OnEnable() {
    auto& systems = s_EventSystems.Get();
    const Handle<EventSystem> self(this);
    // Removing it before adding keeps the list free of duplicates and moves this system to the
    // end, which makes it current. Once it is disabled, the next newest takes over.
    std::erase(systems, self);
    systems.push_back(self);
}

void EventSystem::OnDisable() {
    // Done while this system is still listed, so handlers told of the cancelled presses can still
    // find it through current().
    CancelPointers();
    std::erase(s_EventSystems.Get(), Handle<EventSystem>(this));
}

void EventSystem::SetSelectedGameObject(const Handle<GameObject>& selected) {
    // A handler that selects something from inside its own select or deselect event is ignored,
    // which keeps the two events from nesting.
    if (m_selecting) {
        return;
    }
    if (selected == m_selected) {
        return;
    }
    m_selecting = true;
    BaseEventData data(Handle<EventSystem>(this));
    const Handle<GameObject> previous = m_selected;
    ExecuteEvents::Execute<IDeselectHandler>(previous, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Changed between the two events: the deselect handler still reads the old object as selected,
    // the select handler the new one.
    m_selected = selected;
    ExecuteEvents::Execute<ISelectHandler>(m_selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    m_selecting = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> hits;
    int depth = 0;
    for (const Handle<Graphic>& graphic : FindObjectsOfType<Graphic>()) {
        // Counted before any graphic is skipped, so depth is a place among all the graphics found
        // and may have gaps among the hits.
        ++depth; // hierarchy order, depth first
        Graphic* live = graphic.Get();
        if (!live || !live->isActiveAndEnabled() || !live->raycastTarget()) {
            continue;
        }
        const Handle<Canvas> canvas = live->canvas();
        if (!canvas) {
            continue;
        }
        const Handle<Camera> camera = canvas->renderingCamera();
        const Camera* eventCamera = camera.Get();
        const Handle<RectTransform> rect = live->rectTransform();
        Vector3 world;
        if (!rect ||
            !RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, screenPoint, eventCamera, world)) {
            continue;
        }
        // Testing in the rectangle's own space makes rotated and scaled graphics work with a plain
        // bounds check; points on the edge count as inside.
        const Vector3 local = rect->InverseTransformPoint(world);
        const Rect area = rect->rect();
        if (local.x < area.xMin() || local.x > area.xMax() || local.y < area.yMin() || local.y > area.yMax()) {
            continue;
        }
        const GameObject& object = *live->gameObject();
        // These checks climb the parents, so they run only for graphics whose rectangle holds the
        // point.
        if (!CanvasGroup::AllowsRaycasts(object) || !Mask::IsInsideMaskChain(object, screenPoint, eventCamera) ||
            !FiltersAccept(object, screenPoint, eventCamera)) {
            continue;
        }
        RaycastResult hit;
        hit.gameObject = live->gameObject();
        hit.eventCamera = camera;
        hit.screenPosition = screenPoint;
        hit.worldPosition = world;
        hit.sortingOrder = canvas->sortingOrder();
        hit.depth = depth;
        hits.push_back(hit);
    }
    // Topmost first: order 1 at depth 3 comes before order 0 at depth 9, and within one order
    // depth 9 comes before depth 3.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder > b.sortingOrder;
        }
        return a.depth > b.depth;
    });
    for (std::size_t i = 0; i < hits.size(); ++i) {
        hits[i].index = static_cast<int>(i);
    }
    return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, data] : m_pointers) {
        // A negative id asks about any pointer.
        if ((pointerId < 0 || id == pointerId) && data->pointerEnter) {
            return true;
        }
    }
    return false;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    const auto found = m_pointers.find(pointerId);
    return found == m_pointers.end() ? nullptr : found->second.get();
}

PointerEventData& EventSystem::PointerData(int pointerId, bool& created) {
    // Indexing adds an empty slot for an unknown finger, and that emptiness tells a new pointer
    // from a known one. The data sits on the heap, so references to it survive the adding of other
    // pointers.
    auto& slot = m_pointers[pointerId];
    created = !slot;
    if (created) {
        slot = std::make_unique<PointerEventData>(Handle<EventSystem>(this));
        slot->pointerId = pointerId;
    }
    return *slot;
}

void EventSystem::Update() {
    // With several event systems enabled only the current one handles input, so no touch is
    // handled twice.
    if (current().Get() != this) {
        return;
    }
    // A copy: handlers may change what the frame's touch list refers to.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& touch : touches) {
        bool created = false;
        PointerEventData& data = PointerData(touch.fingerId, created);
        data.Reset();
        // Must come before the position is overwritten, as it needs last frame's. A new touch has
        // no earlier position, so its movement is zero.
        data.delta = created || touch.phase == TouchPhase::Began ? Vector2::Zero() : touch.position - data.position;
        data.position = touch.position;
        data.scrollDelta = Vector2::Zero();
        const std::vector<RaycastResult> hits = RaycastAll(touch.position);
        data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        const Handle<GameObject> hit = data.pointerCurrentRaycast.gameObject;

        const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // A touch first seen in a later phase is still pressed. One that is new and already ended
        // gets its press and its release in this same frame, so a very quick tap can click.
        if (touch.phase == TouchPhase::Began || created) {
            ProcessPress(data, hit);
        }
        if (released) {
            ProcessRelease(data, hit);
            // Frees the data, so nothing below may use `data` for this touch; hence the
            // `continue`.
            m_pointers.erase(touch.fingerId);
            continue;
        }
        HandlePointerExitAndEnter(data, hit);
        // On the frame of the press the movement is zero, so this returns without starting a drag.
        ProcessDrag(data);
    }
    // Pointers whose touch is gone without an end (the source was replaced).
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        const bool listed = std::any_of(touches.begin(), touches.end(),
                                        [&](const Touch& touch) { return touch.fingerId == it->first; });
        it = listed ? std::next(it) : m_pointers.erase(it);
    }
    ProcessScroll();
    if (m_selected) {
        BaseEventData data(Handle<EventSystem>(this));
        ExecuteEvents::Execute<IUpdateSelectedHandler>(m_selected,
                                                       [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    }
}

void EventSystem::ProcessPress(PointerEventData& data, const Handle<GameObject>& hit) {
    data.eligibleForClick = true;
    data.delta = Vector2::Zero();
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    // Comes before the down handlers, so that an object selecting itself on the press is not
    // deselected again straight away.
    DeselectIfSelectionChanged(hit, data);
    HandlePointerExitAndEnter(data, hit);

    Handle<GameObject> pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (!pressed) {
        // Without a down handler the press belongs to the click handler's object, so that the
        // release has something to compare with.
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    }
    data.clickCount = pressed && pressed == data.lastPress ? data.clickCount + 1 : 1;
    data.clickTime = static_cast<float>(Time::UnscaledTime());
    data.pointerPress = pressed;
    data.rawPointerPress = hit;

    // Looked up apart from the pressed object: pressing a button inside a scrolling list can press
    // the button and drag the list. The potential drag event comes after useDragThreshold was
    // reset above, so a handler's change to it lasts for this press.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        data.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessRelease(PointerEventData& data, const Handle<GameObject>& hit) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    const Handle<GameObject> clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // Clicks only if the release finds the same object that was pressed. Pressing a button,
    // sliding off and letting go elsewhere sends the up event but no click.
    if (data.pointerPress && data.pointerPress == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(data.pointerPress,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.pointerDrag && data.dragging) {
        // The drop goes to what lies under the pointer, and comes before the end of the drag,
        // while pointerDrag still names the dragged object.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(data); });
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.eligibleForClick = false;
    data.lastPress = data.pointerPress;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    // A finger that is lifted leaves whatever it was over.
    HandlePointerExitAndEnter(data, nullptr);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.pointerDrag || !data.IsPointerMoving()) {
        return;
    }
    if (!data.dragging) {
        const Vector2 moved = data.pressPosition - data.position;
        const float threshold = static_cast<float>(m_pixelDragThreshold);
        // Squares are compared to avoid a root, and the distance must exceed the threshold. With a
        // threshold of 10, a move of (6, 8) gives 100 and does not start a drag; (7, 8) gives 113
        // and does.
        if (!data.useDragThreshold || moved.x * moved.x + moved.y * moved.y > threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag,
                                                      [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            // Set after the begin event, so that handler still sees `dragging` as false. The first
            // drag event follows in the same frame.
            data.dragging = true;
        }
    }
    // Tested again because the begin handler may have cleared the drag.
    if (!data.dragging || !data.pointerDrag) {
        return;
    }
    // When a list takes over the drag from a button in it, the button gets its up event and can no
    // longer click. An object that is both pressed and dragged, such as a slider, keeps its press.
    if (data.pointerPress != data.pointerDrag) {
        // The drag takes the press away from what was pressed.
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress,
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessScroll() {
    const Vector2 scroll = Input::scrollDelta();
    if (scroll.x == 0.0f && scroll.y == 0.0f) {
        return;
    }
    // Kept out of m_pointers, so scrolling does not disturb the press or hover state of a finger.
    PointerEventData data{Handle<EventSystem>(this)};
    data.pointerId = -1;
    data.position = Input::PrimaryPointerPosition();
    data.scrollDelta = scroll;
    const std::vector<RaycastResult> hits = RaycastAll(data.position);
    if (hits.empty()) {
        return;
    }
    data.pointerCurrentRaycast = hits.front();
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hits.front().gameObject,
                                                    [&](IScrollHandler& h) { h.OnScroll(data); });
}

// Moves the pointer from the object it was over to `newEnter`, sending exits and enters only along
// the parts of the two parent chains that differ. A null `newEnter` means that it leaves
// everything.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, const Handle<GameObject>& newEnter) {
    if (!newEnter || !data.pointerEnter) {
        // Taken out of the data first, so a handler that touches `hovered` cannot upset the loop.
        // This branch also clears entries left over when pointerEnter has become null.
        const std::vector<Handle<GameObject>> hovered = std::move(data.hovered);
        data.hovered.clear();
        for (const Handle<GameObject>& object : hovered) {
            ExecuteEvents::Execute<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        }
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter == newEnter) {
        return;
    }
    // The nearest object above (or at) the old one that also holds the new one.
    Handle<GameObject> common;
    // Going from an icon to a label in the same row, the common object is the row: the icon exits,
    // the label enters and the row hears nothing. Going from the icon to the row itself, only the
    // icon exits. Without a common object both walks run up to the top.
    if (data.pointerEnter) {
        for (Handle<Transform> at = data.pointerEnter->transform(); at; at = at->parent()) {
            if (IsAncestorOrSelf(at->gameObject(), newEnter)) {
                common = at->gameObject();
                break;
            }
        }
        for (Handle<Transform> at = data.pointerEnter->transform(); at; at = at->parent()) {
            const Handle<GameObject> object = at->gameObject();
            if (object == common) {
                break;
            }
            ExecuteEvents::Execute<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
            std::erase(data.hovered, object);
        }
    }
    // Set before the enter events, so their handlers already see the new object.
    data.pointerEnter = newEnter;
    // The chain is collected before any handler runs, since a handler may move objects to other
    // parents.
    std::vector<Handle<GameObject>> entering;
    for (Handle<Transform> at = newEnter->transform(); at; at = at->parent()) {
        const Handle<GameObject> object = at->gameObject();
        if (object == common) {
            break;
        }
        entering.push_back(object);
    }
    for (const Handle<GameObject>& object : entering) {
        ExecuteEvents::Execute<IPointerEnterHandler>(object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        data.hovered.push_back(object);
    }
}

void EventSystem::DeselectIfSelectionChanged(const Handle<GameObject>& hit, BaseEventData& data) {
    static_cast<void>(data);
    const Handle<GameObject> selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    // Pressing empty space or something that cannot be selected gives null here, which clears a
    // current selection. Selecting the newly pressed object is left to its handlers.
    if (selectable != m_selected) {
        SetSelectedGameObject(nullptr);
    }
}

void EventSystem::CancelPointers() {
    // Ends the drags and presses under way, as a cancelled touch would.
    auto pointers = std::move(m_pointers);
    m_pointers.clear();
    for (auto& entry : pointers) {
        // Not a structured binding: clang 14 (the fuzz build) cannot capture one.
        auto& data = entry.second;
        // The end of the drag is sent only if one had begun, and before the up event; neither a
        // drop nor a click is sent.
        if (data->pointerDrag && data->dragging) {
            ExecuteEvents::Execute<IEndDragHandler>(data->pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(*data); });
        }
        ExecuteEvents::Execute<IPointerUpHandler>(data->pointerPress,
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(*data); });
        data->hovered.clear();
    }
}

} // namespace Engine
