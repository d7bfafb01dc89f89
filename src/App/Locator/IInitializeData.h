#pragma once
// One start-up step of an InitializeProcessor.

#include "engine/core/Routine.h"

namespace App {

class IInitializeData {
public:
    virtual ~IInitializeData() = default;

    // The step's work as a frame-spanning routine; the runner awaits it to its
    // end before it starts the next step.
    virtual Engine::Routine RoutineInitializeData() = 0;
};

} // namespace App
