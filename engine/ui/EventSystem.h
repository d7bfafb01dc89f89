#pragma once
// Turns the frame's touches into UI events, and keeps the selected object.
//
// Each frame (Update), for every touch of Input, oldest first:
//   1. a raycast at its position through the canvases (RaycastAll): the
//      graphics that are raycast targets, enabled on active objects, under
//      the point, inside every mask above them, under canvas groups that block
//      raycasts, and accepted by every ICanvasRaycastFilter on their object and
//      its ancestors; topmost first: higher canvas sorting order first, then
//      the later in the hierarchy (depth first), which is drawn on top;
//   2. enter and exit: each object between the new hit and the common
//      ancestor with the old one gets enter (or exit for the old chain);
//   3. at the press (phase Began): the selection is cleared when the press
//      lands outside the selected object; pointer down to the nearest down
//      handler up the hierarchy (else the nearest click handler takes the
//      press), and the nearest drag handler becomes the pointer's drag target
//      and gets the potential-drag event;
//   4. while held and moving: the drag begins once the pointer is more than
//      pixelDragThreshold (10) pixels from the press position (at once when a
//      potential-drag handler turned useDragThreshold off); from then on each
//      move is a drag. When the drag goes to another object than the pressed
//      one, the pressed one gets pointer up at the drag's start and will not
//      click;
//   5. at the release (Ended or Canceled): pointer up to the pressed object;
//      a click when the release is over the object that took the press (its
//      nearest click handler) and no drag took the click away; a drop to the
//      nearest drop handler under the pointer when a drag was going on; end
//      drag; then exit from everything entered.
// Then the scroll wheel (Input::scrollDelta) at the primary pointer's place
// goes to the nearest scroll handler, and the selected object gets
// update-selected.
//
// EventSystem::current() is the last enabled event system; only that one
// handles input. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventData.h"

#include <map>
#include <memory>
#include <vector>

namespace Engine {

class GameObject;

class EventSystem final : public Component {
public:
    static Handle<EventSystem> current();

    int pixelDragThreshold() const noexcept { return m_pixelDragThreshold; }
    void SetPixelDragThreshold(int value) noexcept { m_pixelDragThreshold = value; }

    const Handle<GameObject>& currentSelectedGameObject() const noexcept { return m_selected; }
    // Deselects the selected object (deselect event) and selects `selected`
    // (select event); does nothing while a selection is under way (from a
    // select or deselect handler) or when it is already selected.
    void SetSelectedGameObject(const Handle<GameObject>& selected);
    bool alreadySelecting() const noexcept { return m_selecting; }

    // Every hit under a screen point, topmost first (see above).
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;

    // Whether a pointer that is down (any, for -1) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // The data of a pointer that is down; null otherwise.
    const PointerEventData* GetPointerData(int pointerId) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    PointerEventData& PointerData(int pointerId, bool& created);
    void ProcessPress(PointerEventData& data, const Handle<GameObject>& hit);
    void ProcessRelease(PointerEventData& data, const Handle<GameObject>& hit);
    void ProcessDrag(PointerEventData& data);
    void ProcessScroll();
    void HandlePointerExitAndEnter(PointerEventData& data, const Handle<GameObject>& newEnter);
    void DeselectIfSelectionChanged(const Handle<GameObject>& hit, BaseEventData& data);
    void CancelPointers();

    int m_pixelDragThreshold = 10;
    Handle<GameObject> m_selected;
    bool m_selecting = false;
    std::map<int, std::unique_ptr<PointerEventData>> m_pointers;
};

} // namespace Engine
