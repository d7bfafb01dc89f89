#pragma once
// The base of every dialog component. Its closing event fires once, when the
// dialog has finished closing, just before its object is destroyed; a dialog
// removed at once by IClearable::Clear never fires it.
//
// Callers that need to act when a dialog closes (resume, resend, change scene)
// find the dialog right after opening it (IModalSystem::GetModal) and subscribe:
//
//     modalSystem->Open(std::make_shared<ModalErrorMessage::Parameters>(title, text));
//     modalSystem->GetModal<ModalErrorMessage>()->OnClosed().Subscribe([] { ... });

#include "engine/core/Component.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace Quarn::Common::Modal {

class ModalBase : public Engine::Component {
public:
    Rx::Observable<Rx::Unit> OnClosed() const { return closedSubject; }

protected:
    ModalBase() = default;

    // Fed once by the dialog when its closing has finished.
    Rx::Subject<Rx::Unit> closedSubject;
};

} // namespace Quarn::Common::Modal
