/*
 * Turns the steady clock's reading into fractional seconds.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace Engine {

double RealClock::Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace Engine
