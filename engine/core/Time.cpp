/*
 * Reads and sets the clocks and step sizes kept by the live world. Getters fall back to a fixed
 * value when no world is live; setters check their argument first and then store it only if there
 * is a world. The frame's delta and count are the exception, held in globals that the inline
 * getters read, so a change that affects the delta has to be published to them.
 */
#include "engine/core/Time.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Routine.h"
#include "engine/core/detail/World.h"

#include <cmath>

namespace Engine {

namespace {
Detail::World* Live() noexcept { return Detail::World::Current(); }
} // namespace

namespace Detail {
float g_deltaTime = 0.0f;
std::int64_t g_frameCount = 0;
} // namespace Detail

float Time::UnscaledDeltaTime() { return Live() ? Live()->unscaledDeltaTime : 0.0f; }
// The fallback is 1, normal speed, so code that divides by the scale still works without a
// runtime.
float Time::TimeScale() { return Live() ? Live()->timeScale : 1.0f; }

void Time::SetTimeScale(float scale) {
    // The negated comparison also catches NaN, for which every ordering test is false; isfinite
    // then rejects infinity. Zero is allowed and stops scaled time.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        throw ArgumentOutOfRangeException("The time scale must be a finite value of 0 or more.");
    }
    if (Detail::World* world = Live()) {
        world->timeScale = scale;
    }
}

double Time::RealtimeSinceStartup() {
    Detail::World* world = Live();
    // Reads the clock afresh, so two calls in one frame can differ, unlike the stored frame times.
    return world ? world->clock.Now() - world->startReading : 0.0;
}

double Time::GetTime() {
    Detail::World* world = Live();
    if (!world) {
        return 0.0;
    }
    return world->inFixedStep ? world->fixedTime : world->time;
}
double Time::UnscaledTime() { return Live() ? Live()->unscaledTime : 0.0; }
float Time::MaximumDeltaTime() { return Live() ? Live()->maximumDeltaTime : 1.0f / 3.0f; }

void Time::SetMaximumDeltaTime(float seconds) {
    // Zero is refused here, unlike for the time scale.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        throw ArgumentOutOfRangeException("The maximum frame step must be a positive number of seconds.");
    }
    if (Detail::World* world = Live()) {
        world->maximumDeltaTime = seconds;
    }
}

float Time::FixedDeltaTime() { return Live() ? Live()->fixedDeltaTime : 0.02f; }

void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds >= Detail::kMinimumFixedDeltaTime) || !std::isfinite(seconds)) {
        throw ArgumentOutOfRangeException("The fixed step must be a finite number of at least 0.0001 seconds.");
    }
    if (Detail::World* world = Live()) {
        world->fixedDeltaTime = seconds;
        // DeltaTime reads a cached global, which would otherwise keep the old step when this is
        // called during a fixed step.
        world->PublishDeltaTime();
    }
}

double Time::FixedTime() { return Live() ? Live()->fixedTime : 0.0; }

namespace Detail {
std::uint64_t CurrentFixedStep() { return Live() ? Live()->fixedStepCount : 0; }

void NoteFixedStepWait() noexcept {
    if (World* world = Live()) {
        world->fixedWaitPending = true;
    }
}

std::uint64_t CurrentFrame() { return static_cast<std::uint64_t>(Time::FrameCount()); }
// Goes through GetTime, so during a fixed step it gives the fixed clock.
double CurrentScaledTime() { return Time::GetTime(); }
double CurrentRealtime() { return Time::RealtimeSinceStartup(); }
} // namespace Detail

} // namespace Engine
