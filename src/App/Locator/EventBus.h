#pragma once
// The app-wide event bus: the one event all scenes share, "all start-up data
// is loaded". Registered in the app-wide locator under both of its sides.
//
// Listeners hear the signal synchronously, in subscription order, inside the
// raise. A listener that throws is detached and its error is logged by the
// stream; the other listeners still hear the signal and the raiser goes on.

#include "src/App/Locator/IEventObservable.h"
#include "src/App/Locator/IEventObserver.h"

#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace App {

class EventBus final : public IEventObservable, public IEventObserver {
public:
    EventBus();

    Rx::Observable<Rx::Unit> OnCompleteLoadData() override;
    Rx::Subject<Rx::Unit> CompleteLoadDataSubject() override;

private:
    Rx::Subject<Rx::Unit> completeLoadDataSubject;
};

} // namespace App
