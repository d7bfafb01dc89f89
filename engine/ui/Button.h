#pragma once
// A selectable that reports a click: a press and release on it while it is
// interactable (see EventSystem.h for what makes a click).
//
// onClick() holds the template's listeners apart from code's (UIEvent.h):
// RemoveAllListeners drops only those code added. OnClickAsObservable() is a
// stream of the clicks; each subscription is a code listener, removed when it
// is disposed (and dropped by RemoveAllListeners). Main thread only.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    using ButtonClickedEvent = UIEvent<>;

    ButtonClickedEvent& onClick() noexcept { return m_onClick; }
    Rx::Observable<Rx::Unit> OnClickAsObservable();

    // Clicks it from code: the listeners run when it is active and interactable.
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;

private:
    ButtonClickedEvent m_onClick;
};

} // namespace Engine
