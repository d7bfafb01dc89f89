/*
 * Gives out one subject in two forms: a stream for listeners, a subject for raisers.
 */
#include "src/App/Locator/EventBus.h"

namespace App {

EventBus::EventBus() = default;

Rx::Observable<Rx::Unit> EventBus::OnCompleteLoadData() { return completeLoadDataSubject.AsObservable(); }

Rx::Subject<Rx::Unit> EventBus::CompleteLoadDataSubject() { return completeLoadDataSubject; }

} // namespace App
