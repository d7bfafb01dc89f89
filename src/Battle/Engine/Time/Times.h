#pragma once
// The stage's time limit and what is left of it, in seconds of game time.

#include <cmath>
#include <cstdint>

namespace AppBattle {

struct Times {
    // A number of seconds. Converts to and from float, so arithmetic acts on the
    // floats.
    struct Second {
        float value = 0.0f;

        Second() = default;
        Second(float seconds) : value(seconds) {} // NOLINT(google-explicit-constructor)
        operator float() const { return value; }  // NOLINT(google-explicit-constructor)

        // The largest whole number not above the value: 0.4 gives 0, -0.2 gives -1.
        std::int32_t ToInt() const { return static_cast<std::int32_t>(std::floor(value)); }
    };

    Second LimitSeconds;
    Second RemainLimitSeconds;

    Second ElapsedSeconds() const { return LimitSeconds - RemainLimitSeconds; }
};

} // namespace AppBattle
