/*
 * Passes a drop on to the callback, or ignores it when none is set.
 */
#include "src/Common/DropObject.h"

#include "engine/ui/EventData.h"

void DropObject::OnDrop(Engine::PointerEventData& eventData) {
    if (dropCallback) {
        dropCallback(gameObject(), eventData.pointerDrag);
    }
}
