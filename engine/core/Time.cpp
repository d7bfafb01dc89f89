#include "engine/core/Time.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Routine.h"
#include "engine/core/detail/World.h"

#include <cmath>

namespace Engine {

namespace {
Detail::World* Live() noexcept { return Detail::World::Current(); }
} // namespace

float Time::DeltaTime() { return Live() ? Live()->deltaTime : 0.0f; }
float Time::UnscaledDeltaTime() { return Live() ? Live()->unscaledDeltaTime : 0.0f; }
float Time::TimeScale() { return Live() ? Live()->timeScale : 1.0f; }

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        throw ArgumentOutOfRangeException("The time scale must be a finite value of 0 or more.");
    }
    if (Detail::World* world = Live()) {
        world->timeScale = scale;
    }
}

std::int64_t Time::FrameCount() { return Live() ? Live()->frameCount : 0; }

double Time::RealtimeSinceStartup() {
    Detail::World* world = Live();
    return world ? world->clock.Now() - world->startReading : 0.0;
}

double Time::GetTime() { return Live() ? Live()->time : 0.0; }
double Time::UnscaledTime() { return Live() ? Live()->unscaledTime : 0.0; }
float Time::MaximumDeltaTime() { return Live() ? Live()->maximumDeltaTime : 1.0f / 3.0f; }

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        throw ArgumentOutOfRangeException("The maximum frame step must be a positive number of seconds.");
    }
    if (Detail::World* world = Live()) {
        world->maximumDeltaTime = seconds;
    }
}

namespace Detail {
std::uint64_t CurrentFrame() { return static_cast<std::uint64_t>(Time::FrameCount()); }
double CurrentScaledTime() { return Time::GetTime(); }
double CurrentRealtime() { return Time::RealtimeSinceStartup(); }
} // namespace Detail

} // namespace Engine
