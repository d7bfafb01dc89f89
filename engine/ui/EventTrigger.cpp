/*
 * Keeps a list of entries, an event kind with a callback, and runs the matching ones when a
 * handler method is called. The handler methods hand their kind and event data to Run, which walks
 * the list.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/ui/EventData.h"

namespace Engine {

// Appends a new entry even when the kind already has one, so two listeners added for Drop run in
// the order they were added.
void EventTrigger::AddListener(EventTriggerType type, TriggerEvent::Listener listener) {
    Entry entry;
    entry.eventID = type;
    static_cast<void>(entry.callback.AddListener(std::move(listener)));
    m_triggers.push_back(std::move(entry));
}

void EventTrigger::Run(EventTriggerType type, BaseEventData& eventData) {
    // By index: a callback may add entries (which then run from the next event).
    const std::size_t count = m_triggers.size();
    // The second bound covers a callback that shortens the list while it is being walked.
    for (std::size_t i = 0; i < count && i < m_triggers.size(); ++i) {
        if (m_triggers[i].eventID == type) {
            // Copied because the callback may add entries, and a growing vector would move the
            // running callback from under the call.
            const TriggerEvent callback = m_triggers[i].callback;
            callback.Invoke(eventData);
        }
    }
}

// Listeners take BaseEventData, so one that needs the pointer's fields must cast down.
void EventTrigger::OnPointerEnter(PointerEventData& e) { Run(EventTriggerType::PointerEnter, e); }
void EventTrigger::OnPointerExit(PointerEventData& e) { Run(EventTriggerType::PointerExit, e); }
void EventTrigger::OnPointerDown(PointerEventData& e) { Run(EventTriggerType::PointerDown, e); }
void EventTrigger::OnPointerUp(PointerEventData& e) { Run(EventTriggerType::PointerUp, e); }
void EventTrigger::OnPointerClick(PointerEventData& e) { Run(EventTriggerType::PointerClick, e); }
void EventTrigger::OnInitializePotentialDrag(PointerEventData& e) { Run(EventTriggerType::InitializePotentialDrag, e); }
void EventTrigger::OnBeginDrag(PointerEventData& e) { Run(EventTriggerType::BeginDrag, e); }
void EventTrigger::OnDrag(PointerEventData& e) { Run(EventTriggerType::Drag, e); }
void EventTrigger::OnEndDrag(PointerEventData& e) { Run(EventTriggerType::EndDrag, e); }
void EventTrigger::OnDrop(PointerEventData& e) { Run(EventTriggerType::Drop, e); }
void EventTrigger::OnScroll(PointerEventData& e) { Run(EventTriggerType::Scroll, e); }
// This kind, Select and Deselect carry plain BaseEventData, so their listeners can't count on
// pointer data.
void EventTrigger::OnUpdateSelected(BaseEventData& e) { Run(EventTriggerType::UpdateSelected, e); }
void EventTrigger::OnSelect(BaseEventData& e) { Run(EventTriggerType::Select, e); }
void EventTrigger::OnDeselect(BaseEventData& e) { Run(EventTriggerType::Deselect, e); }

} // namespace Engine
