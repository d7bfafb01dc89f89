/*
 * Converts between a count of 100 ns ticks, calendar fields and text. DateTicks and TimeTicks turn
 * fields into ticks and ToCivil turns ticks back into a date; a DateTime holds just its tick
 * count, so the getters recompute their field on each call. Constructors and text readers check
 * fields with ValidDate and ValidTime before DateTicks, which relies on them, while the adders
 * check the range before using the unchecked constructor. ToString expands a standard letter into
 * a pattern that AppendCustom walks run by run. TryParse and TryParseExact end in Build, which
 * answers nullopt for impossible fields.
 */
#include "engine/base/DateTime.h"

#include "engine/base/Exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr std::int64_t TicksPerMillisecond = TimeSpan::TicksPerMillisecond;
constexpr std::int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
constexpr std::int64_t TicksPerMinute = TimeSpan::TicksPerMinute;
constexpr std::int64_t TicksPerHour = TimeSpan::TicksPerHour;
constexpr std::int64_t TicksPerDay = TimeSpan::TicksPerDay;

// Lengths of the Gregorian leap cycles: 400 years hold 97 leap days, 100 years 24 and 4 years one.
// The last 100 years of a 400-year cycle and the last 4 years of some centuries differ by a day,
// which ToCivil allows for.
constexpr int DaysPer400Years = 146'097;
constexpr int DaysPer100Years = 36'524;
constexpr int DaysPer4Years = 1'461;
// Days from 0001-01-01 to 10000-01-01.
constexpr std::int64_t DaysTo10000 = 3'652'059;
// Bound for AddRounded: no valid shift reaches the whole calendar's length. Multiplied by
// TicksPerMillisecond it is still about 3.2e18, so it fits in an int64.
constexpr std::int64_t MaxMillis = DaysTo10000 * 86'400'000;

// Entry m - 1 is the number of days before month m and entry m the number up to its end, so a
// month's length is the difference of two neighbours; the 13th entry gives December its end.
constexpr std::array<int, 13> DaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> DaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

const char* const Unrepresentable = "The added or subtracted value results in an un-representable DateTime.";
const char* const BadDate = "Year, Month, and Day parameters describe an un-representable DateTime.";
const char* const BadTime = "Hour, Minute, and Second parameters describe an un-representable DateTime.";

bool Leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

const std::array<int, 13>& MonthTable(int year) { return Leap(year) ? DaysToMonth366 : DaysToMonth365; }

// The month is checked before the table is indexed with it, so an out-of-range month never reaches
// the lookup. DateTicks and Build depend on this check having passed.
bool ValidDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    const auto& table = MonthTable(year);
    return day <= table[static_cast<std::size_t>(month)] - table[static_cast<std::size_t>(month - 1)];
}

// Seconds stop at 59, so a leap second written as 60 is refused, and so is 24:00.
bool ValidTime(int hour, int minute, int second) {
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

// Ticks of midnight of a valid date.
std::int64_t DateTicks(int year, int month, int day) {
    const int y = year - 1;
    // Whole years before this one, plus their leap days, plus the days before this date in its own
    // year. For 2024-03-01: 2023 * 365 = 738395, leap days 505 - 20 + 5 = 490, then 60 + 1 - 1,
    // which makes day 738945 counted from 0.
    const std::int64_t days = static_cast<std::int64_t>(y) * 365 + y / 4 - y / 100 + y / 400 +
                              MonthTable(year)[static_cast<std::size_t>(month - 1)] + day - 1;
    return days * TicksPerDay;
}

std::int64_t TimeTicks(int hour, int minute, int second) {
    return (static_cast<std::int64_t>(hour) * 3600 + static_cast<std::int64_t>(minute) * 60 + second) * TicksPerSecond;
}

struct Civil {
    int year;
    int month;
    int day;
    int dayOfYear;
};

// Peels off 400-, 100-, 4- and 1-year blocks from the day number; what remains in n is the
// zero-based day of the year. For 2000-12-31, n = 730484 gives y400 = 4 and leaves 146096; y100
// comes out 4 and is held at 3, leaving 36524; y4 = 24 leaves 1460; y1 comes out 4 and is held at
// 3, leaving 365. The year is 1600 + 300 + 96 + 3 + 1 = 2000, on day 366.
Civil ToCivil(std::int64_t ticks) {
    // Ticks are never negative here, so the division rounds down; the largest day number, 3652058,
    // fits an int.
    int n = static_cast<int>(ticks / TicksPerDay);
    const int y400 = n / DaysPer400Years;
    n -= y400 * DaysPer400Years;
    int y100 = n / DaysPer100Years;
    // Four centuries of 36524 days are one day short of the 400-year cycle, so its last day
    // divides to 4. Left at 4, it would land in the next year.
    if (y100 == 4) {
        y100 = 3; // the last day of a 400-year cycle
    }
    n -= y100 * DaysPer100Years;
    const int y4 = n / DaysPer4Years;
    n -= y4 * DaysPer4Years;
    int y1 = n / 365;
    if (y1 == 4) {
        y1 = 3; // the last day of a leap year
    }
    n -= y1 * 365;
    Civil civil{};
    civil.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    civil.dayOfYear = n + 1;
    const auto& table = MonthTable(civil.year);
    int month = 1;
    // Finds the first month whose end lies beyond n. It stops at 12 at the latest, because n is
    // less than the year's length in the last table entry.
    while (n >= table[static_cast<std::size_t>(month)]) {
        ++month;
    }
    civil.month = month;
    civil.day = n - table[static_cast<std::size_t>(month - 1)] + 1;
    return civil;
}

// ---- text -----------------------------------------------------------------

constexpr std::array<const char*, 12> MonthNamesJa = {"1月", "2月", "3月", "4月",  "5月",  "6月",
                                                      "7月", "8月", "9月", "10月", "11月", "12月"};
constexpr std::array<const char*, 7> DayNamesJa = {"日曜日", "月曜日", "火曜日", "水曜日",
                                                   "木曜日", "金曜日", "土曜日"};
constexpr std::array<const char*, 7> DayAbbreviationsJa = {"日", "月", "火", "水", "木", "金", "土"};
constexpr std::array<const char*, 12> MonthAbbreviationsEn = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> DayAbbreviationsEn = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Writes at least `width` digits and never cuts a longer number: 2024 at width 5 gives 02024, at
// width 3 gives 2024. A minus sign comes before the zeros and is not counted in the width. Digits
// are gathered lowest first, then written in reverse.
void AppendPadded(std::string& out, long long value, int width) {
    char digits[24];
    int count = 0;
    unsigned long long magnitude = static_cast<unsigned long long>(value < 0 ? -value : value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        out.push_back('-');
    }
    for (int i = count; i < width; ++i) {
        out.push_back('0');
    }
    while (count > 0) {
        out.push_back(digits[--count]);
    }
}

// Counts how many times the character at i repeats from there on. The run length selects the form
// of a specifier, and the format walkers then skip the whole run. Needs i inside the format.
std::size_t RunLength(std::string_view format, std::size_t i) {
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == format[i]) {
        ++run;
    }
    return run;
}

// What AppendCustom needs of a date, worked out once by ToString so that a format with several
// specifiers doesn't repeat the calendar arithmetic.
struct Fields {
    Civil civil;
    int hour;
    int minute;
    int second;
    int fraction; // ticks within the second
    int dayOfWeek;
};

// Appends to `out` and advances by `run`, the number of format characters each case used up. A
// malformed format throws FormatException midway, with the earlier part already appended.
void AppendCustom(std::string& out, const Fields& f, std::string_view format) {
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        std::size_t run = 1;
        switch (ch) {
        case 'y':
            run = RunLength(format, i);
            if (run <= 2) {
                // The century is dropped for y and yy: 2005 gives 5 with y and 05 with yy.
                AppendPadded(out, f.civil.year % 100, static_cast<int>(run));
            } else {
                AppendPadded(out, f.civil.year, static_cast<int>(run));
            }
            break;
        case 'M':
            run = RunLength(format, i);
            if (run <= 2) {
                AppendPadded(out, f.civil.month, static_cast<int>(run));
            } else {
                out += MonthNamesJa[static_cast<std::size_t>(f.civil.month - 1)];
            }
            break;
        case 'd':
            run = RunLength(format, i);
            if (run <= 2) {
                AppendPadded(out, f.civil.day, static_cast<int>(run));
            } else if (run == 3) {
                out += DayAbbreviationsJa[static_cast<std::size_t>(f.dayOfWeek)];
            } else {
                out += DayNamesJa[static_cast<std::size_t>(f.dayOfWeek)];
            }
            break;
        case 'h':
            run = RunLength(format, i);
            // Hours 0 and 12 both print as 12 on the 12-hour clock; 13 prints as 1. A longer run
            // than hh still pads to two digits.
            AppendPadded(out, f.hour % 12 == 0 ? 12 : f.hour % 12, run >= 2 ? 2 : 1);
            break;
        case 'H':
        case 'm':
        case 's': {
            run = RunLength(format, i);
            const int value = ch == 'H' ? f.hour : ch == 'm' ? f.minute : f.second;
            AppendPadded(out, value, run >= 2 ? 2 : 1);
            break;
        }
        case 'f':
        case 'F': {
            run = RunLength(format, i);
            // A tick is the seventh decimal of a second, so there are no further digits to print.
            if (run > 7) {
                throw FormatException("Input string was not in a correct format.");
            }
            std::string digits;
            // Padding to seven digits first puts every digit at its decimal place; cutting to the
            // run then truncates rather than rounds. With 1299999 ticks, fff gives 129. With
            // 1200000 ticks, FFF gives 120 and then drops the zero, leaving 12.
            AppendPadded(digits, f.fraction, 7);
            digits.resize(run);
            if (ch == 'F') {
                while (!digits.empty() && digits.back() == '0') {
                    digits.pop_back();
                }
                // An empty fraction takes its decimal point with it.
                if (digits.empty() && !out.empty() && out.back() == '.') {
                    out.pop_back();
                }
            }
            out += digits;
            break;
        }
        case 't':
            run = RunLength(format, i);
            out += run == 1 ? "午" : f.hour < 12 ? "午前" : "午後";
            break;
        case 'g':
            run = RunLength(format, i);
            out += "西暦";
            break;
        case 'K':
            // Values carry no zone, so there is nothing to print.
            break;
        case 'z':
            // No zone: the offset is zero.
            run = RunLength(format, i);
            out += run == 1 ? "+0" : run == 2 ? "+00" : "+00:00";
            break;
        case ':':
        case '/':
            out.push_back(ch);
            break;
        case '\'':
        case '"': {
            // The literal runs to the next quote of the same kind, so a \" or ' of the other kind
            // can stand inside it. A backslash inside is copied like any other character.
            const std::size_t close = format.find(ch, i + 1);
            if (close == std::string_view::npos) {
                throw FormatException("Cannot find a matching quote character for the character '" +
                                      std::string(1, ch) + "'.");
            }
            out.append(format.substr(i + 1, close - i - 1));
            run = close - i + 1;
            break;
        }
        case '\\':
            if (i + 1 >= format.size()) {
                throw FormatException("Input string was not in a correct format.");
            }
            out.push_back(format[i + 1]);
            run = 2;
            break;
        case '%':
            if (i + 1 >= format.size() || format[i + 1] == '%') {
                throw FormatException("Input string was not in a correct format.");
            }
            // Passes just the one character after the %, so the specifier is taken with a run of 1
            // even when the same letter follows: %dd prints the unpadded day twice. Refusing %%
            // above keeps the recursion one level deep.
            AppendCustom(out, f, format.substr(i + 1, 1));
            run = 2;
            break;
        default:
            // Copies a single byte. A multi-byte UTF-8 character such as 年 passes through over
            // several rounds, since none of its bytes equals an ASCII specifier.
            out.push_back(ch);
            break;
        }
        i += run;
    }
}

// The pattern of a one-letter standard format, or null when the letter is none.
const char* StandardPattern(char letter) {
    // Each pattern is longer than one character and is meant for AppendCustom, not for another
    // lookup here. The pointers are to string literals, so ToString can keep a view of them.
    switch (letter) {
    case 'd':
        return "yyyy/MM/dd";
    case 'D':
        return "yyyy年M月d日";
    case 't':
        return "H:mm";
    case 'T':
        return "H:mm:ss";
    case 'g':
        return "yyyy/MM/dd H:mm";
    case 'G':
        return "yyyy/MM/dd H:mm:ss";
    case 'f':
        return "yyyy年M月d日 H:mm";
    case 'F':
        return "yyyy年M月d日 H:mm:ss";
    case 'M':
    case 'm':
        return "M月d日";
    case 'Y':
    case 'y':
        return "yyyy年M月";
    case 's':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u':
        return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'O':
    case 'o':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";
    default:
        return nullptr;
    }
}

// ---- parsing --------------------------------------------------------------

class Scanner {
public:
    // Holds a view, not a copy: the text must outlive the scanner. The position only moves
    // forward, so a reader that fails partway gives up instead of trying another form.
    explicit Scanner(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
    bool Take(char ch) {
        // Peek answers '\0' at the end, so the AtEnd test keeps a request for '\0' from matching
        // past the text.
        if (Peek() == ch && !AtEnd()) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Reads minDigits..maxDigits decimal digits (greedy).
    bool Digits(int minDigits, int maxDigits, int& value, int* count = nullptr) {
        // On failure the digits already read stay consumed and `value` is still set, so callers
        // must look at the result before using either. Digits beyond maxDigits are left for the
        // next step, which is how a five-digit year fails at the separator in TryParse.
        int read = 0;
        int result = 0;
        while (read < maxDigits && !AtEnd() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            result = result * 10 + (m_text[m_pos] - '0');
            ++m_pos;
            ++read;
        }
        if (count) {
            *count = read;
        }
        value = result;
        return read >= minDigits;
    }
    // Returns true only if it skipped at least one blank, so it also serves as the test for a
    // required gap. Line breaks don't count here, although Trim removes them from the ends.
    bool Blanks() {
        const std::size_t start = m_pos;
        while (!AtEnd() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t')) {
            ++m_pos;
        }
        return m_pos > start;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; }

// Narrows the view without copying; text made only of blanks becomes empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Shared end of the text readers. Checking here first turns a bad date into nullopt, where the
// public constructors would throw. `fraction` must be below one second in ticks; the sum then
// stays within MaxTicks and the constructor's own check passes.
std::optional<DateTime> Build(int year, int month, int day, int hour, int minute, int second, int fraction) {
    if (!ValidDate(year, month, day) || !ValidTime(hour, minute, second)) {
        return std::nullopt;
    }
    return DateTime(DateTicks(year, month, day) + TimeTicks(hour, minute, second) + fraction);
}

// Scales `digits` fraction digits read as `value` to ticks.
int FractionTicks(int value, int digits) {
    // Each missing digit is a factor of ten: .5 is read as value 5 with 1 digit and becomes
    // 5000000 ticks, .25 becomes 2500000. With no digits read, the value is 0 and stays 0.
    for (int i = digits; i < 7; ++i) {
        value *= 10;
    }
    return value;
}

} // namespace

DateTime::DateTime(std::int64_t ticks) : m_ticks(ticks) {
    if (ticks < MinTicks || ticks > MaxTicks) {
        throw ArgumentOutOfRangeException("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    }
}

DateTime::DateTime(int year, int month, int day) {
    if (!ValidDate(year, month, day)) {
        throw ArgumentOutOfRangeException(BadDate);
    }
    m_ticks = DateTicks(year, month, day);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
    : DateTime(year, month, day, hour, minute, second, 0) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    if (!ValidDate(year, month, day)) {
        throw ArgumentOutOfRangeException(BadDate);
    }
    if (!ValidTime(hour, minute, second)) {
        throw ArgumentOutOfRangeException(BadTime);
    }
    // Checked apart from ValidTime, which knows no milliseconds; 1000 would otherwise carry
    // silently into the next second.
    if (millisecond < 0 || millisecond >= 1000) {
        throw ArgumentOutOfRangeException("Valid values are between 0 and 999, inclusive.");
    }
    m_ticks = DateTicks(year, month, day) + TimeTicks(hour, minute, second) + millisecond * TicksPerMillisecond;
}

int DateTime::Year() const { return ToCivil(m_ticks).year; }
int DateTime::Month() const { return ToCivil(m_ticks).month; }
int DateTime::Day() const { return ToCivil(m_ticks).day; }
int DateTime::DayOfYear() const { return ToCivil(m_ticks).dayOfYear; }
int DateTime::Hour() const { return static_cast<int>((m_ticks / TicksPerHour) % 24); }
int DateTime::Minute() const { return static_cast<int>((m_ticks / TicksPerMinute) % 60); }
int DateTime::Second() const { return static_cast<int>((m_ticks / TicksPerSecond) % 60); }
int DateTime::Millisecond() const { return static_cast<int>((m_ticks / TicksPerMillisecond) % 1000); }

// 0001-01-01 was a Monday.
Engine::DayOfWeek DateTime::DayOfWeek() const {
    // Day number 0 must give 1, Monday in the enum, hence the + 1. For 2000-12-31, (730484 + 1) %
    // 7 = 0, a Sunday.
    return static_cast<Engine::DayOfWeek>((m_ticks / TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(m_ticks - m_ticks % TicksPerDay, Unchecked{}); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(m_ticks % TicksPerDay); }

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares against the room left on each side instead of adding first, so even an extreme
    // int64 amount can't overflow before it is refused.
    if (ticks > MaxTicks - m_ticks || ticks < -m_ticks) {
        throw ArgumentOutOfRangeException(Unrepresentable);
    }
    return DateTime(m_ticks + ticks, Unchecked{});
}

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

DateTime DateTime::Subtract(TimeSpan span) const {
    const std::int64_t ticks = span.Ticks();
    // INT64_MIN has no positive counterpart, so negating it would overflow. A shift that large
    // could not be represented anyway, so it gets the same exception.
    if (ticks == INT64_MIN) {
        throw ArgumentOutOfRangeException(Unrepresentable);
    }
    return AddTicks(-ticks);
}

// Both values lie in 0..MaxTicks, so the difference can't overflow; it is negative when `other` is
// later.
TimeSpan DateTime::Subtract(DateTime other) const { return TimeSpan(m_ticks - other.m_ticks); }

DateTime DateTime::AddRounded(double value, std::int64_t millisecondsPerUnit) const {
    // Adding half a unit away from zero makes the truncating cast below round: 2.5 ms becomes 3.0
    // and then 3, 2.4 becomes 2.9 and then 2, -2.5 becomes -3. The range must be tested before
    // that cast, since converting a double too large for int64 is undefined.
    const double millis = value * static_cast<double>(millisecondsPerUnit) + (value >= 0 ? 0.5 : -0.5);
    // Also refuses NaN.
    if (!(millis > -static_cast<double>(MaxMillis) && millis < static_cast<double>(MaxMillis))) {
        throw ArgumentOutOfRangeException("Value to add was out of range.");
    }
    return AddTicks(static_cast<std::int64_t>(millis) * TicksPerMillisecond);
}

DateTime DateTime::AddMilliseconds(double milliseconds) const { return AddRounded(milliseconds, 1); }
DateTime DateTime::AddSeconds(double seconds) const { return AddRounded(seconds, 1000); }
DateTime DateTime::AddMinutes(double minutes) const { return AddRounded(minutes, 60'000); }
DateTime DateTime::AddHours(double hours) const { return AddRounded(hours, 3'600'000); }
DateTime DateTime::AddDays(double days) const { return AddRounded(days, 86'400'000); }

DateTime DateTime::AddMonths(int months) const {
    // Ten thousand years of months, more than the calendar spans; the limit also keeps the int
    // sums below from overflowing.
    if (months < -120'000 || months > 120'000) {
        throw ArgumentOutOfRangeException("Months value must be between +/-120000.");
    }
    const Civil civil = ToCivil(m_ticks);
    // Counts months from January of the current year as 0. The - 11 makes the division round down
    // for negative values, where C++ would round toward zero. January 2024 minus one month: index
    // = -1, (-1 - 11) / 12 = -1, so the year is 2023 and the month -1 + 12 + 1 = 12.
    const int index = civil.month - 1 + months;
    int year = civil.year + (index >= 0 ? index / 12 : (index - 11) / 12);
    const int month = index - (year - civil.year) * 12 + 1;
    // Must come before DaysInMonth, which would throw for such a year with a different message,
    // and before DateTicks, which doesn't check.
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeException(Unrepresentable);
    }
    const int day = std::min(civil.day, DaysInMonth(year, month));
    return DateTime(DateTicks(year, month, day) + m_ticks % TicksPerDay, Unchecked{});
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10'000 || years > 10'000) {
        throw ArgumentOutOfRangeException("Years value must be between +/-10000.");
    }
    // The limit above keeps years * 12 within what AddMonths accepts. February 29 moves to
    // February 28 when the target year isn't a leap year.
    return AddMonths(years * 12);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) {
        throw ArgumentOutOfRangeException("Month must be between one and twelve.");
    }
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeException("Year must be between 1 and 9999.");
    }
    const auto& table = MonthTable(year);
    return table[static_cast<std::size_t>(month)] - table[static_cast<std::size_t>(month - 1)];
}

bool DateTime::IsLeapYear(int year) {
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeException("Year must be between 1 and 9999.");
    }
    return Leap(year);
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second) {
    return ValidDate(year, month, day) && ValidTime(hour, minute, second);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    constexpr std::int64_t epochSeconds = 62'135'596'800; // UnixEpoch in seconds
    constexpr std::int64_t minSeconds = -epochSeconds;
    constexpr std::int64_t maxSeconds = MaxTicks / TicksPerSecond - epochSeconds;
    // Tested in seconds, before the multiplication, so no input can overflow it. The lower limit
    // lands exactly on tick 0 and the upper on the last whole second of 9999.
    if (seconds < minSeconds || seconds > maxSeconds) {
        throw ArgumentOutOfRangeException("Valid values are between -62135596800 and 253402300799, inclusive.");
    }
    return DateTime(seconds * TicksPerSecond + UnixEpoch.m_ticks, Unchecked{});
}

// An instant half a second before the epoch gives 0, the same as the epoch itself.
std::int64_t DateTime::ToUnixSeconds() const { return (m_ticks - UnixEpoch.m_ticks) / TicksPerSecond; }

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view format) const {
    if (format.empty()) {
        format = "G";
    }
    Fields fields{};
    fields.civil = ToCivil(m_ticks);
    fields.hour = Hour();
    fields.minute = Minute();
    fields.second = Second();
    fields.fraction = static_cast<int>(m_ticks % TicksPerSecond);
    fields.dayOfWeek = static_cast<int>(DayOfWeek());
    std::string out;
    // A single character is looked up as a standard form, so \"d\" is a whole date; the day number
    // alone needs %d.
    if (format.size() == 1) {
        // Built in pieces because AppendCustom has only Japanese names for days and months. GMT is
        // quoted so that its M is not read as the month; no time conversion takes place.
        if (format[0] == 'R' || format[0] == 'r') {
            out += DayAbbreviationsEn[static_cast<std::size_t>(fields.dayOfWeek)];
            out += ", ";
            AppendCustom(out, fields, "dd ");
            out += MonthAbbreviationsEn[static_cast<std::size_t>(fields.civil.month - 1)];
            AppendCustom(out, fields, " yyyy HH':'mm':'ss 'GMT'");
            return out;
        }
        const char* pattern = StandardPattern(format[0]);
        if (pattern == nullptr) {
            throw FormatException("Input string was not in a correct format.");
        }
        format = pattern;
    }
    AppendCustom(out, fields, format);
    return out;
}

namespace {

// The decimal value of `count` digits at `digits`, or -1 when one is not a digit.
int FixedDigits(const char* digits, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        // Characters below '0' wrap around to large unsigned values, so the one comparison with 9
        // refuses both sides of the digit range.
        const unsigned digit = static_cast<unsigned char>(digits[i]) - unsigned{'0'};
        if (digit > 9) return -1;
        value = value * 10 + static_cast<int>(digit);
    }
    return value;
}

// The server's own form, "yyyy-MM-dd HH:mm:ss", read at its fixed places:
// false when the text is not of that form, for the general reader to read.
bool ReadServerForm(std::string_view text, std::optional<DateTime>& out) {
    // The length test must come first: the fixed offsets below, up to 18, rely on it.
    if (text.size() != 19) return false;
    const char* const at = text.data();
    if (at[4] != '-' || at[7] != '-' || at[10] != ' ' || at[13] != ':' || at[16] != ':') return false;
    const int year = FixedDigits(at, 4);
    const int month = FixedDigits(at + 5, 2);
    const int day = FixedDigits(at + 8, 2);
    const int hour = FixedDigits(at + 11, 2);
    const int minute = FixedDigits(at + 14, 2);
    const int second = FixedDigits(at + 17, 2);
    // The sign bit survives the OR if any field is -1, so one test covers all six.
    if ((year | month | day | hour | minute | second) < 0) return false;
    // True means the text has this shape, not that the date exists: 2024-02-30 00:00:00 leaves
    // `out` empty and still returns true, and TryParse then answers nullopt at once.
    out = Build(year, month, day, hour, minute, second, 0);
    return true;
}

} // namespace

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    // Every answer of the server carries its time in this form.
    if (std::optional<DateTime> serverForm; ReadServerForm(text, serverForm)) return serverForm;
    Scanner in(Trim(text));
    int year = 0;
    int month = 0;
    int day = 0;
    if (!in.Digits(1, 4, year)) {
        return std::nullopt;
    }
    // Remembers which separator came first, since the second one must be the same: 2024-1/2 is
    // refused.
    const char separator = in.Peek();
    if (separator != '-' && separator != '/') {
        return std::nullopt;
    }
    in.Take(separator);
    if (!in.Digits(1, 2, month) || !in.Take(separator) || !in.Digits(1, 2, day)) {
        return std::nullopt;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    int fraction = 0;
    // Trailing blanks were trimmed, so anything left here has to begin a time. A date alone keeps
    // midnight.
    if (!in.AtEnd()) {
        if (!in.Take('T') && !in.Blanks()) {
            return std::nullopt;
        }
        if (!in.Digits(1, 2, hour) || !in.Take(':') || !in.Digits(1, 2, minute)) {
            return std::nullopt;
        }
        if (in.Take(':')) {
            if (!in.Digits(1, 2, second)) {
                return std::nullopt;
            }
            if (in.Take('.')) {
                int digits = 0;
                if (!in.Digits(1, 7, fraction, &digits)) {
                    return std::nullopt;
                }
                fraction = FractionTicks(fraction, digits);
            }
        }
        // Refuses whatever follows the time, including an eighth fraction digit or a zone suffix.
        if (!in.AtEnd()) {
            return std::nullopt;
        }
    }
    return Build(year, month, day, hour, minute, second, fraction);
}

// Walks format and text side by side. Text that doesn't fit gives nullopt, while an unsupported or
// malformed format throws FormatException once the walk reaches that place; an earlier mismatch
// returns first. One-letter formats are not expanded here: \"d\" reads a day number.
std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format) {
    Scanner in(text);
    // Fields the format doesn't name keep these values, so \"HH:mm\" yields a time on 0001-01-01.
    // A field named twice keeps the later reading.
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int fraction = 0;
    std::size_t i = 0;
    auto literal = [&](char ch) { return in.Take(ch); };
    while (i < format.size()) {
        const char ch = format[i];
        std::size_t run = 1;
        bool ok = true;
        switch (ch) {
        case 'y': {
            run = RunLength(format, i);
            if (run <= 2) {
                // Two-digit years read as 1930..2029.
                ok = in.Digits(static_cast<int>(run), 2, year);
                // 29 becomes 2029 and 30 becomes 1930.
                year += year < 30 ? 2000 : 1900;
            } else {
                ok = in.Digits(static_cast<int>(run), static_cast<int>(run), year);
            }
            break;
        }
        case 'M':
        case 'd':
        case 'H':
        case 'm':
        case 's': {
            run = RunLength(format, i);
            if (run > 2) {
                throw FormatException("Only numeric fields can be parsed: " + std::string(format));
            }
            int& field = ch == 'M' ? month : ch == 'd' ? day : ch == 'H' ? hour : ch == 'm' ? minute : second;
            // The run sets the minimum and 2 is the maximum, so MM needs two digits and M takes
            // one or two. Reading is greedy: with the format Md, the text 123 is month 12, day 3.
            ok = in.Digits(static_cast<int>(run), 2, field);
            break;
        }
        case 'f':
        case 'F': {
            run = RunLength(format, i);
            if (run > 7) {
                throw FormatException("Input string was not in a correct format.");
            }
            int digits = 0;
            // f needs exactly as many digits as its run, while F accepts fewer or none. A '.'
            // before F is an ordinary literal the text must still contain.
            ok = in.Digits(ch == 'f' ? static_cast<int>(run) : 0, static_cast<int>(run), fraction, &digits);
            fraction = FractionTicks(fraction, digits);
            break;
        }
        case '\'':
        case '"': {
            const std::size_t close = format.find(ch, i + 1);
            if (close == std::string_view::npos) {
                throw FormatException("Cannot find a matching quote character for the character '" +
                                      std::string(1, ch) + "'.");
            }
            for (std::size_t k = i + 1; k < close && ok; ++k) {
                ok = literal(format[k]);
            }
            run = close - i + 1;
            break;
        }
        case '\\':
            if (i + 1 >= format.size()) {
                throw FormatException("Input string was not in a correct format.");
            }
            ok = literal(format[i + 1]);
            run = 2;
            break;
        case 'h':
        case 't':
        case 'g':
        case 'K':
        case 'z':
        case '%':
            // AppendCustom can write these, but they are not supported for reading.
            throw FormatException("Only numeric fields can be parsed: " + std::string(format));
        default:
            ok = literal(ch);
            break;
        }
        if (!ok) {
            return std::nullopt;
        }
        i += run;
    }
    // The format is used up, so leftover text means it was not an exact match.
    if (!in.AtEnd()) {
        return std::nullopt;
    }
    return Build(year, month, day, hour, minute, second, fraction);
}

} // namespace Engine
