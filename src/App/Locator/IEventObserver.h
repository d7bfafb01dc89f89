#pragma once
// The raising side of the app event bus.

#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace App {

class IEventObserver {
public:
    virtual ~IEventObserver() = default;

    // Raised by the title's data loading each time the start-up data loading
    // has finished, before the tutorial resumes or the home scene loads.
    virtual Rx::Subject<Rx::Unit> CompleteLoadDataSubject() = 0;
};

} // namespace App
