#pragma once
// A duration value of the battle's skills and effects, kept both in whole
// milliseconds and in seconds.

#include <cstdint>

class TimeUnit {
public:
    enum class Unit : int { Milliseconds = 0, Seconds = 1 };

    // Seconds: Seconds = value, Milliseconds = value × 1000 rounded to the nearest
    // integer (halves to even). Milliseconds: Milliseconds = value rounded the same
    // way, Seconds = value / 1000. Any other unit leaves both 0.
    TimeUnit(Unit unit, float value);

    // Equal when both fields are equal.
    friend bool operator==(const TimeUnit& a, const TimeUnit& b) {
        return a.Milliseconds == b.Milliseconds && a.Seconds == b.Seconds;
    }
    std::int32_t GetHashCode() const { return Milliseconds; }

    std::int32_t Milliseconds = 0;
    float Seconds = 0.0f;
};
