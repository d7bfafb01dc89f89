#pragma once
// The modal system's opening events. Registered app-wide (App::Locator) with
// the modal system itself.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace Quarn::Common::Modal {

class IObservable {
public:
    virtual ~IObservable() = default;
    // Fires on every Open, once the dialog is listed.
    virtual Rx::Observable<Rx::Unit> OnOpen() = 0;
    // Kept beside OnOpen for listeners of both; it never fires (the dialogs'
    // own OnClosed tells when each has gone).
    virtual Rx::Observable<Rx::Unit> OnClose() = 0;
};

} // namespace Quarn::Common::Modal
