#pragma once
// The listening side of the app event bus.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace App {

class IEventObservable {
public:
    virtual ~IEventObservable() = default;

    // All start-up data is loaded. A plain signal: a listener hears only the
    // signals raised after it subscribed, never an earlier one.
    virtual Rx::Observable<Rx::Unit> OnCompleteLoadData() = 0;
};

} // namespace App
