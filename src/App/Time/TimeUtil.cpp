/*
 * Wraps engine frame times and date-time arithmetic, and provides coroutines that count a wait
 * down step by step.
 */
#include "src/App/Time/TimeUtil.h"

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "src/App/Time/DateTimeProvider.h"
#include "src/App/Time/IDateTime.h"

#include <algorithm>
#include <limits>

float TimeUtil::GetDeltaTime(DeltaTimeType type) {
    switch (type) {
    case DeltaTimeType::DELTA_TIME:
        return Engine::Time::DeltaTime();
    case DeltaTimeType::FIXED_DELTA_TIME:
        return Engine::Time::FixedDeltaTime();
    case DeltaTimeType::UNSCALED_DELTA_TIME:
        return Engine::Time::UnscaledDeltaTime();
    }
    return Engine::Time::MaximumDeltaTime();
}

Engine::Routine TimeUtil::WaitForUnscaledSeconds(float seconds) {
    float remaining = seconds;
    while (remaining > 0.0f) {
        // Subtracting before the wait charges the current frame: 0.05 s at 0.02 s a frame leaves
        // 0.03, 0.01, then -0.01, so the routine ends after three waits.
        remaining -= Engine::Time::UnscaledDeltaTime();
        co_await Engine::NextFrame{};
    }
}

Engine::Routine TimeUtil::WaitForFixedSeconds(float seconds) {
    float remaining = seconds;
    while (remaining > 0.0f) {
        remaining -= GetDeltaTime(DeltaTimeType::FIXED_DELTA_TIME);
        co_await Engine::WaitForFixedUpdate{};
    }
}

float TimeUtil::SecondsElapsed(Engine::DateTime from, Engine::DateTime to) {
    const double seconds = (to - from).TotalSeconds();
    // Clamped while still a double, so the cast cannot exceed the float range; a `to` before
    // `from` gives 0.
    return static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(std::numeric_limits<float>::max())));
}

Engine::DateTime TimeUtil::UnixTimestampToDateTime(std::int64_t seconds) {
    return Engine::DateTime::FromUnixSeconds(seconds);
}

std::int64_t TimeUtil::DateTimeToUnixTimestamp(Engine::DateTime dateTime) { return dateTime.ToUnixSeconds(); }

std::int64_t TimeUtil::GetDifferenceSecondsFromNow(Engine::DateTime t) {
    // The temporary clock lives until the end of this statement, long enough for Now() to return
    // its value.
    const Engine::DateTime now = App::DateTimeProvider().Get()->Now();
    // Integer division of the ticks drops the fraction: 1.5 s gives 1 and -1.5 s gives -1.
    return (now - t).Ticks() / Engine::TimeSpan::TicksPerSecond;
}
