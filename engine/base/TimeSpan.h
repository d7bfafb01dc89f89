#pragma once
// A signed duration counted in ticks of 100 nanoseconds.
//
// The From... factories that take a double round the value to a whole number of
// milliseconds (halves away from zero) before it becomes ticks, as the client's
// durations always did; FromTicks keeps full precision. The Total... views divide
// the tick count (a correctly rounded double), the component views (Days, Hours...)
// truncate toward zero, so a negative span has negative components.
//
// Errors: a result outside the 64-bit tick range throws OverflowException; a NaN
// argument throws ArgumentException; constructor fields whose total does not fit
// throw ArgumentOutOfRangeException.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : m_ticks(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds);

    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }

    constexpr std::int64_t Ticks() const { return m_ticks; }

    // Components, each truncated toward zero: Days any size, Hours -23..23,
    // Minutes and Seconds -59..59, Milliseconds -999..999.
    constexpr int Days() const { return static_cast<int>(m_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((m_ticks / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((m_ticks / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((m_ticks / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((m_ticks / TicksPerMillisecond) % 1000); }

    double TotalDays() const;
    double TotalHours() const;
    double TotalMinutes() const;
    double TotalSeconds() const;
    double TotalMilliseconds() const;

    // The absolute value; MinValue has none and throws OverflowException.
    TimeSpan Duration() const;
    // Throws OverflowException for MinValue.
    TimeSpan Negate() const;
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;

    TimeSpan operator-() const { return Negate(); }
    TimeSpan operator+() const { return *this; }
    friend TimeSpan operator+(TimeSpan a, TimeSpan b) { return a.Add(b); }
    friend TimeSpan operator-(TimeSpan a, TimeSpan b) { return a.Subtract(b); }
    TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
    TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }

    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

    // The constant form "[-][d.]hh:mm:ss[.fffffff]" (days and the fraction only when
    // not zero): 1.02:03:04.5000000, 00:00:30, -00:01:00.
    std::string ToString() const;
    // Standard forms "c" (as above, also "t" and "T"), "g" ("[-][d:]h:mm:ss[.FFFFFFF]")
    // and "G" ("[-]d:hh:mm:ss.fffffff"), or a custom form of d..dddddddd, h, hh, m, mm,
    // s, ss, f..fffffff, F..FFFFFFF, '...' or "..." literals, \x escapes and %x for a
    // lone specifier. Custom forms print absolute components (no sign). Any other
    // character, like a bare ':', throws FormatException, so "hh\:mm\:ss" is the
    // way to write separators. An empty format is "c".
    std::string ToString(std::string_view format) const;

private:
    std::int64_t m_ticks = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};

} // namespace Engine
