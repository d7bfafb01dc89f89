/*
 * Builds spans from fields or floating-point amounts, does checked arithmetic on 64-bit ticks, and
 * prints spans as text. Constructors and factories test the range in seconds or milliseconds,
 * before scaling to ticks, so the scaling cannot overflow. For printing, Split breaks the ticks
 * into a sign and unsigned parts; ToString then lays out a one-letter standard form itself or
 * hands the parts to Custom for a longer format. No mutable state is shared between calls.
 */
#include "engine/base/TimeSpan.h"

#include "engine/base/Exceptions.h"

#include <cmath>
#include <cstdlib>

namespace Engine {

namespace {

// Integer division truncates toward zero, so a count within these limits still fits in 64 bits
// once multiplied back to ticks. The millisecond limits are plus and minus 922337203685477.
constexpr std::int64_t MaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;
constexpr std::int64_t MinMilliseconds = INT64_MIN / TimeSpan::TicksPerMillisecond;
constexpr std::int64_t MaxSeconds = INT64_MAX / TimeSpan::TicksPerSecond;
constexpr std::int64_t MinSeconds = INT64_MIN / TimeSpan::TicksPerSecond;

const char* const TooLong = "TimeSpan overflowed because the duration is too long.";

// value * millisecondsPerUnit rounded to whole milliseconds, halves away from zero.
TimeSpan Interval(double value, double millisecondsPerUnit) {
    // Tested first because NaN would also fail the range test below and be reported as an
    // overflow.
    if (std::isnan(value)) {
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    }
    // The half takes the value's sign because the cast below truncates toward zero: 1.5 ms becomes
    // 2.0 and gives 2, -1.5 ms becomes -2.0 and gives -2.
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // Tested while still a double, since casting an out-of-range double to an integer is
    // undefined. Infinities are rejected here too. Both limits are below 2^53, so they convert to
    // double exactly.
    if (!(millis <= static_cast<double>(MaxMilliseconds) && millis >= static_cast<double>(MinMilliseconds))) {
        throw OverflowException(TooLong);
    }
    return TimeSpan(static_cast<std::int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

// Digits come out lowest first, so they are buffered and written backwards. The width is a minimum
// and never cuts: 7 at width 2 gives "07", 123 gives "123". Zero still yields one digit, and 24
// places hold the 20 digits of the largest 64-bit value.
void AppendPadded(std::string& out, std::uint64_t value, int width) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = count; i < width; ++i) {
        out.push_back('0');
    }
    while (count > 0) {
        out.push_back(digits[--count]);
    }
}

// Magnitudes only, with the sign kept apart, so the digit helpers never see a negative number.
struct Parts {
    bool negative;
    std::uint64_t days;
    int hours;
    int minutes;
    int seconds;
    int fraction; // ticks within the second, 0..9999999
};

Parts Split(std::int64_t ticks) {
    Parts parts{};
    parts.negative = ticks < 0;
    // Magnitude as unsigned so MinValue has one as well.
    const std::uint64_t magnitude =
        parts.negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    // Each remainder feeds the next smaller unit, which keeps hours below 24 and minutes and
    // seconds below 60. For -15,000,000 ticks the result is negative, 1 second and a fraction of
    // 5,000,000.
    parts.days = magnitude / TimeSpan::TicksPerDay;
    std::uint64_t rest = magnitude % TimeSpan::TicksPerDay;
    parts.hours = static_cast<int>(rest / TimeSpan::TicksPerHour);
    rest %= TimeSpan::TicksPerHour;
    parts.minutes = static_cast<int>(rest / TimeSpan::TicksPerMinute);
    rest %= TimeSpan::TicksPerMinute;
    parts.seconds = static_cast<int>(rest / TimeSpan::TicksPerSecond);
    parts.fraction = static_cast<int>(rest % TimeSpan::TicksPerSecond);
    return parts;
}

// The first `digits` digits of the seven-digit fraction; with `trim`, trailing zeros
// are dropped (possibly all of them).
void AppendFraction(std::string& out, int fraction, int digits, bool trim) {
    std::string text;
    // Padding to seven keeps the leading zeros that give the digits their place: 500,000 ticks
    // become "0500000", and two digits of that are "05". Extra digits are cut, not rounded.
    // Callers pass at most 7 digits.
    AppendPadded(text, static_cast<std::uint64_t>(fraction), 7);
    text.resize(static_cast<std::size_t>(digits));
    if (trim) {
        while (!text.empty() && text.back() == '0') {
            text.pop_back();
        }
    }
    out += text;
}

[[noreturn]] void BadFormat() { throw FormatException("Input string was not in a correct format."); }

// Each pass handles one token at i and sets run to the number of format characters it used, so
// "hh\:mm" for 1 hour 5 minutes gives "01:05".
std::string Custom(const Parts& parts, std::string_view format) {
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        std::size_t run = 1;
        auto countRun = [&] {
            while (i + run < format.size() && format[i + run] == ch) {
                ++run;
            }
        };
        switch (ch) {
        case 'd':
            countRun();
            if (run > 8) BadFormat();
            AppendPadded(out, parts.days, static_cast<int>(run));
            break;
        case 'h':
        case 'm':
        case 's': {
            countRun();
            if (run > 2) BadFormat();
            const int value = ch == 'h' ? parts.hours : ch == 'm' ? parts.minutes : parts.seconds;
            AppendPadded(out, static_cast<std::uint64_t>(value), static_cast<int>(run));
            break;
        }
        case 'f':
        case 'F':
            countRun();
            if (run > 7) BadFormat();
            // The separator before the fraction is a literal of its own, so it stays even when 'F'
            // trims every digit: "s\.FF" for 5 seconds gives "5.".
            AppendFraction(out, parts.fraction, static_cast<int>(run), ch == 'F');
            break;
        case '\'':
        case '"': {
            // Only the same kind of quote closes the literal, so the other kind may appear inside.
            // A backslash inside is copied as it is.
            const std::size_t close = format.find(ch, i + 1);
            if (close == std::string_view::npos) BadFormat();
            out.append(format.substr(i + 1, close - i - 1));
            run = close - i + 1;
            break;
        }
        case '\\':
            if (i + 1 >= format.size()) BadFormat();
            out.push_back(format[i + 1]);
            run = 2;
            break;
        case '%': {
            // "%d": one specifier taken on its own.
            if (i + 1 >= format.size() || format[i + 1] == '%') BadFormat();
            // Needed because ToString reads a lone letter as a standard form, so "h" alone is
            // rejected while "%h" prints the hour. The inner format is one character and not '%',
            // so the recursion stops after one level.
            out += Custom(parts, format.substr(i + 1, 1));
            run = 2;
            break;
        }
        default:
            BadFormat();
        }
        i += run;
    }
    return out;
}

} // namespace

// Fields may have either sign or exceed their usual range, since only the total counts: 1 hour 90
// minutes is 9000 seconds, or 02:30:00.
TimeSpan::TimeSpan(int hours, int minutes, int seconds) {
    const std::int64_t total =
        static_cast<std::int64_t>(hours) * 3600 + static_cast<std::int64_t>(minutes) * 60 + seconds;
    if (total > MaxSeconds || total < MinSeconds) {
        throw ArgumentOutOfRangeException("TimeSpan overflowed because the duration is too long.");
    }
    m_ticks = total * TicksPerSecond;
}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds) : TimeSpan(days, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Fits in 64 bits for any int fields: |days| * 86400000 < 2^31 * 2^27.
    const std::int64_t total = (static_cast<std::int64_t>(days) * 86'400 + static_cast<std::int64_t>(hours) * 3600 +
                                static_cast<std::int64_t>(minutes) * 60 + seconds) *
                                   1000 +
                               milliseconds;
    if (total > MaxMilliseconds || total < MinMilliseconds) {
        throw ArgumentOutOfRangeException("TimeSpan overflowed because the duration is too long.");
    }
    m_ticks = total * TicksPerMillisecond;
}

// The second argument is the number of milliseconds in one unit: half a day gives 43,200,000 ms.
TimeSpan TimeSpan::FromDays(double days) { return Interval(days, 86'400'000.0); }
TimeSpan TimeSpan::FromHours(double hours) { return Interval(hours, 3'600'000.0); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return Interval(minutes, 60'000.0); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return Interval(seconds, 1000.0); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return Interval(milliseconds, 1.0); }

// Divisions rather than multiplications by a reciprocal, so whole units come out
// exact: one hour of ticks is TotalHours() == 1.0, not 0.9999999999999999.
double TimeSpan::TotalDays() const { return static_cast<double>(m_ticks) / static_cast<double>(TicksPerDay); }
double TimeSpan::TotalHours() const { return static_cast<double>(m_ticks) / static_cast<double>(TicksPerHour); }
double TimeSpan::TotalMinutes() const { return static_cast<double>(m_ticks) / static_cast<double>(TicksPerMinute); }
double TimeSpan::TotalSeconds() const { return static_cast<double>(m_ticks) / static_cast<double>(TicksPerSecond); }
double TimeSpan::TotalMilliseconds() const {
    return static_cast<double>(m_ticks) / static_cast<double>(TicksPerMillisecond);
}

TimeSpan TimeSpan::Duration() const {
    // Two's complement has no positive counterpart for this value, and negating it would be
    // undefined.
    if (m_ticks == INT64_MIN) {
        throw OverflowException("The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
                                "TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    }
    return TimeSpan(m_ticks < 0 ? -m_ticks : m_ticks);
}

TimeSpan TimeSpan::Negate() const {
    if (m_ticks == INT64_MIN) {
        throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    }
    return TimeSpan(-m_ticks);
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    std::int64_t result = 0;
    // The builtin reports whether the exact sum fits, so the result is used only when it does.
    if (__builtin_add_overflow(m_ticks, other.m_ticks, &result)) {
        throw OverflowException(TooLong);
    }
    return TimeSpan(result);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    std::int64_t result = 0;
    // Subtracts directly instead of adding a negated span, so MinValue can be an operand: -1 tick
    // minus MinValue is exactly MaxValue.
    if (__builtin_sub_overflow(m_ticks, other.m_ticks, &result)) {
        throw OverflowException(TooLong);
    }
    return TimeSpan(result);
}

std::string TimeSpan::ToString() const { return ToString("c"); }

std::string TimeSpan::ToString(std::string_view format) const {
    const Parts parts = Split(m_ticks);
    if (format.empty()) {
        format = "c";
    }
    // Length alone picks the path: one character is a standard form, anything longer is custom.
    if (format.size() == 1) {
        std::string out;
        if (parts.negative) {
            out.push_back('-');
        }
        switch (format[0]) {
        case 'c':
        case 't':
        case 'T':
            if (parts.days != 0) {
                AppendPadded(out, parts.days, 1);
                out.push_back('.');
            }
            AppendPadded(out, static_cast<std::uint64_t>(parts.hours), 2);
            out.push_back(':');
            AppendPadded(out, static_cast<std::uint64_t>(parts.minutes), 2);
            out.push_back(':');
            AppendPadded(out, static_cast<std::uint64_t>(parts.seconds), 2);
            if (parts.fraction != 0) {
                out.push_back('.');
                AppendPadded(out, static_cast<std::uint64_t>(parts.fraction), 7);
            }
            return out;
        // Unlike "c", days end in a colon, hours are unpadded and the fraction is trimmed: 1 day
        // 02:03:04.5 prints "1:2:03:04.5". The fraction is not zero here, so at least one digit
        // follows the point.
        case 'g':
            if (parts.days != 0) {
                AppendPadded(out, parts.days, 1);
                out.push_back(':');
            }
            AppendPadded(out, static_cast<std::uint64_t>(parts.hours), 1);
            out.push_back(':');
            AppendPadded(out, static_cast<std::uint64_t>(parts.minutes), 2);
            out.push_back(':');
            AppendPadded(out, static_cast<std::uint64_t>(parts.seconds), 2);
            if (parts.fraction != 0) {
                out.push_back('.');
                AppendFraction(out, parts.fraction, 7, true);
            }
            return out;
        // Every field is written even when zero, so 30 seconds prints "0:00:00:30.0000000".
        case 'G':
            AppendPadded(out, parts.days, 1);
            out.push_back(':');
            AppendPadded(out, static_cast<std::uint64_t>(parts.hours), 2);
            out.push_back(':');
            AppendPadded(out, static_cast<std::uint64_t>(parts.minutes), 2);
            out.push_back(':');
            AppendPadded(out, static_cast<std::uint64_t>(parts.seconds), 2);
            out.push_back('.');
            AppendPadded(out, static_cast<std::uint64_t>(parts.fraction), 7);
            return out;
        default:
            BadFormat();
        }
    }
    return Custom(parts, format);
}

} // namespace Engine
