#pragma once
// Time helpers shared by many features: frame times, tick and Unix-second
// conversions, period tests and frame-spanning waits in unscaled and fixed time.
//
// Unix seconds are signed 64-bit counts of seconds since 1970-01-01 00:00:00 on the
// zone-less wall clock: no time-zone conversion is ever applied.

#include "engine/base/DateTime.h"

#include <cstdint>

namespace Engine {
class Routine;
} // namespace Engine

class TimeUtil {
public:
    TimeUtil() = delete;

    enum class DeltaTimeType : int {
        DELTA_TIME = 0,          // frame time, scaled
        FIXED_DELTA_TIME = 1,    // fixed step
        UNSCALED_DELTA_TIME = 2, // frame time, unscaled
    };

    // The engine's frame time, fixed step or unscaled frame time for the kind; any
    // other value gives the engine's maximum frame time.
    static float GetDeltaTime(DeltaTimeType type);

    // Integer divisions truncating toward zero.
    static std::int64_t TicksToSeconds(std::int64_t ticks) { return ticks / 10'000'000; }
    static std::int64_t TicksToMillis(std::int64_t ticks) { return ticks / 10'000; }
    // Signed 64-bit products; counts beyond any date wrap as a 64-bit product does
    // rather than overflow.
    static std::int64_t DaysToTicks(std::int32_t days) { return WrappingProduct(days, 864'000'000'000); }
    static std::int64_t HoursToTicks(std::int32_t hours) { return WrappingProduct(hours, 36'000'000'000); }
    static std::int64_t MinutesToTicks(std::int32_t minutes) { return WrappingProduct(minutes, 600'000'000); }
    static std::int64_t SecondsToTicks(std::int32_t seconds) { return WrappingProduct(seconds, 10'000'000); }
    static std::int64_t MillisToTicks(std::int64_t millis) { return WrappingProduct(millis, 10'000); }

    // A routine that ends once the unscaled frame times of its steps add up to
    // `seconds`: each step while time remains subtracts the step's unscaled frame
    // time and waits one frame. The first subtraction happens in the step that
    // starts it, so 0 seconds ends at once without waiting a frame.
    static Engine::Routine WaitForUnscaledSeconds(float seconds);
    // The same in fixed steps: each step while time remains subtracts the fixed step
    // and waits for the end of the next fixed step. 0 seconds ends at once.
    static Engine::Routine WaitForFixedSeconds(float seconds);

    // to − from in seconds, clamped to 0 at the bottom and the largest float at the top.
    static float SecondsElapsed(Engine::DateTime from, Engine::DateTime to);

    // 1970-01-01 00:00:00 plus the seconds; Engine::ArgumentOutOfRangeException outside
    // the representable dates.
    static Engine::DateTime UnixTimestampToDateTime(std::int64_t seconds);
    // Whole seconds from 1970-01-01 00:00:00 to the date-time, truncated toward zero.
    static std::int64_t DateTimeToUnixTimestamp(Engine::DateTime dateTime);

    // start ≤ t ≤ end, both ends included.
    static bool IsPeriodInner(Engine::DateTime t, Engine::DateTime start, Engine::DateTime end) {
        return start <= t && t <= end;
    }
    // t > end.
    static bool IsPeriodOver(Engine::DateTime t, Engine::DateTime end) { return t > end; }

    // Whole seconds from t to now, truncated toward zero (positive when t lies in the
    // past); now from a clock of the date-time provider.
    static std::int64_t GetDifferenceSecondsFromNow(Engine::DateTime t);

private:
    static std::int64_t WrappingProduct(std::int64_t value, std::int64_t factor) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(value) * static_cast<std::uint64_t>(factor));
    }
};
