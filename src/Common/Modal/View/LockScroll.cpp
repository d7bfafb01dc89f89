/*
 * Start gathers the scroll views and the dialog's ModalBase into handles; Update reads them each
 * frame until the opened event disables and destroys the component.
 */
#include "src/Common/Modal/View/LockScroll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Quarn::Presentation::Modal::View {

void LockScroll::Start() {
    _scrollRects = gameObject()->GetComponentsInChildren<Engine::ScrollRect>(false);
    _modalBase = GetComponent<Quarn::Common::Modal::ModalBase>();
    if (!_modalBase) return;
    const Engine::Handle<LockScroll> self(this);
    AddDisposable(_modalBase->OnOpened().Subscribe([self] {
        if (!self) return;
        self->SetEnabled(false);
        Engine::Object::Destroy(self);
    }));
}

void LockScroll::Update() {
    if (!_modalBase || !_modalBase->IsDuringOpenAnimation()) return;
    for (const auto& scrollRect : _scrollRects) {
        // A normalized position of 1 is the top; an empty handle, such as that of a destroyed
        // list, is skipped.
        if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1.0f);
    }
}

} // namespace Quarn::Presentation::Modal::View
