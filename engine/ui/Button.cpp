/*
 * Turns a pointer click or a call to Press into one event, which onClick listeners and stream
 * subscribers both receive.
 */
#include "engine/ui/Button.h"

#include "engine/ui/EventData.h"

namespace Engine {

Rx::Observable<Rx::Unit> Button::OnClickAsObservable() {
    const Handle<Button> self(this);
    return Rx::detail::MakeObservable<Rx::Unit>([self](const Rx::Observer<Rx::Unit>& observer) {
        if (!self) {
            return Rx::Disposable();
        }
        // The listener holds its own copy of the observer, while the handle lets the subscription
        // be disposed after the button is gone.
        const auto id = self->m_onClick.AddListener([observer] { observer.OnNext(Rx::Unit{}); });
        return Rx::Disposable([self, id] {
            if (Button* button = self.Get()) {
                button->m_onClick.RemoveListener(id);
            }
        });
    });
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    m_onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

} // namespace Engine
