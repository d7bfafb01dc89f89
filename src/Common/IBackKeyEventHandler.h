#pragma once
// The back key as a stream of events: one when the key goes down and one more
// every second while it stays down. Registered in the app-wide locator, which
// disposes it when it is disposed itself.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace Quarn::Common {

class IBackKeyEventHandler {
public:
    virtual ~IBackKeyEventHandler() = default;
    virtual Rx::Observable<Rx::Unit> OnBackKeyEvent() = 0;
    virtual void Dispose() = 0;
};

} // namespace Quarn::Common
