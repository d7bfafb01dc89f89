#pragma once
// A zone-less wall-clock date and time: ticks of 100 ns since 0001-01-01 00:00:00
// in the proleptic Gregorian calendar, up to 9999-12-31 23:59:59.9999999.
//
// No time zone is ever applied: the server's time text is taken as written, and the
// Unix-seconds conversions count seconds from 1970-01-01 00:00:00 on this same
// wall clock.
//
// Errors: any result outside MinValue..MaxValue, and any constructor field out of
// its range (month 13, February 30, hour 24...), throws ArgumentOutOfRangeException.
// Parsing never throws; it answers std::nullopt.
//
// Text: the numeric specifiers and the layout follow the usual custom date format
// (yyyy, MM, dd, HH, mm, ss...). Names and the single-letter standard forms are the
// Japanese ones the players' devices show ("yyyy/MM/dd H:mm:ss" for the general form,
// 午前/午後, 日曜日...), since that is the one locale the game ships in.

#include "engine/base/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    static const DateTime MinValue;
    static const DateTime MaxValue;
    // 1970-01-01 00:00:00, the origin of Unix seconds.
    static const DateTime UnixEpoch;

    // MinValue.
    constexpr DateTime() = default;
    // Throws ArgumentOutOfRangeException outside MinTicks..MaxTicks.
    explicit DateTime(std::int64_t ticks);
    DateTime(int year, int month, int day);
    DateTime(int year, int month, int day, int hour, int minute, int second);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond);

    constexpr std::int64_t Ticks() const { return m_ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    Engine::DayOfWeek DayOfWeek() const;
    // Midnight of the same day.
    DateTime Date() const;
    // The time since midnight.
    TimeSpan TimeOfDay() const;

    DateTime Add(TimeSpan span) const;
    DateTime Subtract(TimeSpan span) const;
    TimeSpan Subtract(DateTime other) const;
    DateTime AddTicks(std::int64_t ticks) const;
    // The fractional adders round the amount to a whole millisecond (halves away
    // from zero) before adding, as the client's clock arithmetic always did.
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    // Calendar steps: the day is clamped to the length of the target month
    // (2024-01-31 plus one month is 2024-02-29); the time of day is kept.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    friend DateTime operator+(DateTime t, TimeSpan s) { return t.Add(s); }
    friend DateTime operator-(DateTime t, TimeSpan s) { return t.Subtract(s); }
    friend TimeSpan operator-(DateTime a, DateTime b) { return a.Subtract(b); }
    DateTime& operator+=(TimeSpan s) { return *this = Add(s); }
    DateTime& operator-=(TimeSpan s) { return *this = Subtract(s); }

    friend constexpr bool operator==(DateTime, DateTime) = default;
    friend constexpr auto operator<=>(DateTime, DateTime) = default;

    // Throw ArgumentOutOfRangeException for a year outside 1..9999 or a month
    // outside 1..12.
    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);
    // A check without throwing, for input from outside.
    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // 1970-01-01 00:00:00 plus the seconds; throws ArgumentOutOfRangeException when
    // the result leaves MinValue..MaxValue.
    static DateTime FromUnixSeconds(std::int64_t seconds);
    // Whole seconds since 1970-01-01 00:00:00, truncated toward zero (negative before).
    std::int64_t ToUnixSeconds() const;

    // The general form "yyyy/MM/dd H:mm:ss", which TryParse reads back.
    std::string ToString() const;
    // A custom format (yyyy, yy, y, MM, M, MMM, MMMM, dd, d, ddd, dddd, HH, H, hh, h,
    // mm, m, ss, s, f..fffffff, F..FFFFFFF, tt, t, ':' and '/' separators, '...' and
    // "..." literals, \x escapes, %x for a lone specifier; every other character is
    // copied) or, for a format of one letter, a standard form: d "yyyy/MM/dd",
    // D "yyyy年M月d日", t "H:mm", T "H:mm:ss", g "yyyy/MM/dd H:mm", G "yyyy/MM/dd H:mm:ss",
    // f and F the long date with t or T, M/m "M月d日", Y/y "yyyy年M月",
    // s "yyyy-MM-ddTHH:mm:ss", u "yyyy-MM-dd HH:mm:ssZ", O/o with seven fraction digits,
    // R/r "ddd, dd MMM yyyy HH:mm:ss GMT" in English. Any other single letter throws
    // FormatException. An empty format is the general form.
    std::string ToString(std::string_view format) const;

    // The date-and-time texts the server and the stored preferences use, read without
    // throwing: a date of year, month and day separated by '-' or '/' (1 to 4 year
    // digits, 1 or 2 month and day digits), optionally followed by one or more blanks
    // or a 'T' and a time H:mm, H:mm:ss or H:mm:ss.fffffff (1 to 7 fraction digits).
    // Blanks around the whole text are allowed. "2024-01-02 03:04:05", "2021/02/01",
    // "2024/1/2 3:04" all parse; "0000-00-00 00:00:00", a February 29 outside a leap
    // year, a time of 24:00, a zone suffix and any trailing text do not.
    static std::optional<DateTime> TryParse(std::string_view text);
    // Reads text that matches the custom format exactly (the numeric specifiers yyyy,
    // MM, M, dd, d, HH, H, mm, m, ss, s, f..fffffff, and literal characters compared as
    // they stand; no blanks are skipped). TryParseExact(text, "yyyy-MM-dd HH:mm:ss")
    // is the strict form of the server's time text.
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format);

private:
    struct Unchecked {};
    constexpr DateTime(std::int64_t ticks, Unchecked) : m_ticks(ticks) {}
    DateTime AddRounded(double value, std::int64_t millisecondsPerUnit) const;

    std::int64_t m_ticks = 0;
};

inline constexpr DateTime DateTime::MinValue{0, DateTime::Unchecked{}};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTime::Unchecked{}};
inline constexpr DateTime DateTime::UnixEpoch{621'355'968'000'000'000, DateTime::Unchecked{}};

} // namespace Engine
