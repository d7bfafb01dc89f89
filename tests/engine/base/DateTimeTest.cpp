/*
 * Pins down the calendar, arithmetic and text behaviour of DateTime by comparing it with values
 * written out by hand. Most tests build a table of rows and loop over it, streaming the input into
 * the message so that a failing row can be told from its neighbours. Expected dates are themselves
 * built with the field constructor, so the first two tests, which check that constructor's fields
 * and its refusals, carry the rest. The tests share no state and can run in any order. The later
 * ones go from value to text, back again, and then through texts that must be refused.
 */
#include "engine/base/DateTime.h"

#include "engine/base/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Engine::ArgumentOutOfRangeException;
using Engine::DateTime;
using Engine::DayOfWeek;
using Engine::FormatException;
using Engine::TimeSpan;

// The rows sit where day counting goes wrong. 29 February 2000 is day 31 + 29 = 60, and 1 March
// 2100 is also day 60 (31 + 28 + 1), because 2100 is divisible by 100 but not by 400 and so has no
// leap day. The last day of 2024 is day 366, that of 2023 day 365.
TEST(DateTimeTest, FieldsAndDayOfWeek) {
    struct Row {
        int year, month, day, hour, minute, second;
        DayOfWeek dayOfWeek;
        int dayOfYear;
    };
    const std::vector<Row> rows = {
        {1, 1, 1, 0, 0, 0, DayOfWeek::Monday, 1},           {1970, 1, 1, 0, 0, 0, DayOfWeek::Thursday, 1},
        {2000, 2, 29, 12, 34, 56, DayOfWeek::Tuesday, 60},  {2023, 12, 31, 23, 59, 59, DayOfWeek::Sunday, 365},
        {2024, 12, 31, 1, 2, 3, DayOfWeek::Tuesday, 366},   {2100, 3, 1, 0, 0, 0, DayOfWeek::Monday, 60},
        {9999, 12, 31, 23, 59, 59, DayOfWeek::Friday, 365},
    };
    for (const Row& r : rows) {
        const DateTime t(r.year, r.month, r.day, r.hour, r.minute, r.second);
        EXPECT_EQ(t.Year(), r.year);
        EXPECT_EQ(t.Month(), r.month);
        EXPECT_EQ(t.Day(), r.day);
        EXPECT_EQ(t.Hour(), r.hour);
        EXPECT_EQ(t.Minute(), r.minute);
        EXPECT_EQ(t.Second(), r.second);
        EXPECT_EQ(t.DayOfWeek(), r.dayOfWeek) << r.year << "-" << r.month << "-" << r.day;
        EXPECT_EQ(t.DayOfYear(), r.dayOfYear);
        EXPECT_EQ(t.Date(), DateTime(r.year, r.month, r.day));
        EXPECT_EQ(t.TimeOfDay(), TimeSpan(r.hour, r.minute, r.second));
    }
    // Ticks are units of 100 ns counted from 1 January of year 1. There are 719,162 days up to
    // 1970 and 864,000,000,000 ticks in a day, which multiply to this number.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5, 678).Millisecond(), 678);
    // A second holds 10,000,000 ticks, so the largest value is the last tick of year 9999, not the
    // start of its last second.
    EXPECT_EQ(DateTime::MaxValue.Ticks(), DateTime(9999, 12, 31, 23, 59, 59).Ticks() + 9'999'999);
    EXPECT_EQ(DateTime(), DateTime::MinValue);
}

// Each call breaks one limit by the smallest step where it can: hour 24, minute 60, second 60 and
// millisecond 1000 are the first values refused. Second 60 is refused too, so a leap second cannot
// be represented.
TEST(DateTimeTest, InvalidFieldsThrow) {
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(1900, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 4, 31), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 13, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 0, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 1, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(0, 1, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(10000, 1, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 60, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 60), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), ArgumentOutOfRangeException);
    // A single 64-bit argument is a tick count, valid from 0 to MaxTicks inclusive, so these two
    // lie one outside either end.
    EXPECT_THROW(DateTime(std::int64_t{-1}), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), ArgumentOutOfRangeException);
    // IsValid applies the field limits but answers false where the constructor throws, which suits
    // fields that come from outside.
    EXPECT_TRUE(DateTime::IsValid(2024, 2, 29));
    EXPECT_FALSE(DateTime::IsValid(2023, 2, 29));
    EXPECT_FALSE(DateTime::IsValid(2024, 1, 1, 0, 0, 60));
}

TEST(DateTimeTest, CalendarFacts) {
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
    // The queries check their arguments as well: a month of 13 or a year outside 1 to 9999 throws
    // instead of returning a number.
    EXPECT_THROW(DateTime::DaysInMonth(2024, 13), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::DaysInMonth(0, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::IsLeapYear(10000), ArgumentOutOfRangeException);
}

// Adding months or years keeps the day if the target month has it and otherwise takes that month's
// last day. 31 January 2024 plus one month is 29 February, and 29 February 2024 plus one year is
// 28 February 2025. Month counts carry through the year both ways: January 2024 minus 13 months is
// December 2022.
TEST(DateTimeTest, ArithmeticAcrossBoundaries) {
    // The operation under test runs while the table is built, so `result` is already computed when
    // the loop starts. `from` serves the failure message alone.
    struct Row {
        DateTime from;
        DateTime result;
        DateTime expected;
    };
    const DateTime endOfLeapFeb(2024, 2, 28, 12, 0, 0);
    const std::vector<Row> rows = {
        {endOfLeapFeb, endOfLeapFeb.AddDays(1), DateTime(2024, 2, 29, 12, 0, 0)},
        {DateTime(2023, 2, 28), DateTime(2023, 2, 28).AddDays(1), DateTime(2023, 3, 1)},
        {DateTime(2024, 12, 31, 23, 59, 59), DateTime(2024, 12, 31, 23, 59, 59).AddSeconds(1), DateTime(2025, 1, 1)},
        {DateTime(2021, 2, 1), DateTime(2021, 2, 1).AddSeconds(-1), DateTime(2021, 1, 31, 23, 59, 59)},
        {DateTime(2024, 1, 1, 0, 30, 0), DateTime(2024, 1, 1, 0, 30, 0).AddHours(-1),
         DateTime(2023, 12, 31, 23, 30, 0)},
        {DateTime(2024, 1, 1), DateTime(2024, 1, 1).AddMinutes(1.5), DateTime(2024, 1, 1, 0, 1, 30)},
        {DateTime(2024, 1, 31, 8, 0, 0), DateTime(2024, 1, 31, 8, 0, 0).AddMonths(1), DateTime(2024, 2, 29, 8, 0, 0)},
        {DateTime(2023, 1, 31), DateTime(2023, 1, 31).AddMonths(1), DateTime(2023, 2, 28)},
        {DateTime(2024, 3, 31), DateTime(2024, 3, 31).AddMonths(-1), DateTime(2024, 2, 29)},
        {DateTime(2024, 1, 15), DateTime(2024, 1, 15).AddMonths(-13), DateTime(2022, 12, 15)},
        {DateTime(2024, 2, 29), DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28)},
        {DateTime(2024, 2, 29), DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29)},
        {DateTime(2024, 1, 1), DateTime(2024, 1, 1) + TimeSpan(1, 2, 3, 4), DateTime(2024, 1, 2, 2, 3, 4)},
        {DateTime(2024, 1, 1), DateTime(2024, 1, 1) - TimeSpan(0, 0, 1), DateTime(2023, 12, 31, 23, 59, 59)},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.result, r.expected) << r.from.ToString() << " gave " << r.result.ToString();
    }
    // The same two calendar days are two days apart in a leap year and one day apart in 2023. Four
    // TimeSpan arguments start with days, three with hours, so the -1 two lines down is an hour. A
    // difference may be negative.
    EXPECT_EQ(DateTime(2024, 3, 1) - DateTime(2024, 2, 28), TimeSpan(2, 0, 0, 0));
    EXPECT_EQ(DateTime(2023, 3, 1) - DateTime(2023, 2, 28), TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(DateTime(2024, 1, 1) - DateTime(2024, 1, 1, 1, 0, 0), TimeSpan(-1, 0, 0));
    EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 1).AddTicks(1));
    EXPECT_GE(DateTime::MaxValue, DateTime(9999, 12, 31));
}

// Fractional amounts are rounded to a whole millisecond before they are added.
TEST(DateTimeTest, FractionalAddsRoundToMilliseconds) {
    const DateTime t(2024, 1, 1);
    // 0.0004 s is 0.4 ms and rounds to nothing, while 0.0005 s is 0.5 ms and rounds up to 1 ms,
    // which is 10,000 ticks. The next line shows that a negative half rounds away from zero as
    // well, to -1 ms.
    EXPECT_EQ(t.AddSeconds(0.0004), t);
    EXPECT_EQ(t.AddSeconds(0.0005), t.AddTicks(10'000));
    EXPECT_EQ(t.AddMilliseconds(-0.5), t.AddTicks(-10'000));
    EXPECT_EQ(t.AddDays(0.5), DateTime(2024, 1, 1, 12, 0, 0));
}

TEST(DateTimeTest, ResultsOutsideTheRangeThrow) {
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue.AddTicks(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue.AddSeconds(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue - TimeSpan(1), ArgumentOutOfRangeException);
    // The extreme spans must end in the exception too, not in a tick sum that has wrapped round to
    // something that looks valid.
    EXPECT_THROW(DateTime::MinValue - TimeSpan::MinValue, ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MaxValue + TimeSpan::MaxValue, ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MaxValue.AddYears(1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue.AddMonths(-1), ArgumentOutOfRangeException);
    // 120,001 months is one more than ten thousand years of twelve months, far past the end of
    // year 9999.
    EXPECT_THROW(DateTime(2024, 1, 1).AddMonths(120'001), ArgumentOutOfRangeException);
    // NaN compares false with every bound, so a check of the form "below the minimum or above the
    // maximum" would let it through. 1e300 days does not fit a 64-bit integer, so the range must
    // be tested before the conversion.
    EXPECT_THROW(DateTime(2024, 1, 1).AddDays(std::nan("")), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 1, 1).AddDays(1e300), ArgumentOutOfRangeException);
    EXPECT_EQ(DateTime::MaxValue - DateTime::MinValue, TimeSpan(DateTime::MaxTicks));
}

TEST(DateTimeTest, UnixSeconds) {
    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime(1970, 1, 1));
    // 19,723 days of 86,400 seconds plus 43,200 seconds for noon give 1,704,110,400.
    EXPECT_EQ(DateTime::FromUnixSeconds(1'704'110'400), DateTime(2024, 1, 1, 12, 0, 0));
    EXPECT_EQ(DateTime::FromUnixSeconds(-1), DateTime(1969, 12, 31, 23, 59, 59));
    EXPECT_EQ(DateTime(2024, 1, 1, 12, 0, 0).ToUnixSeconds(), 1'704'110'400);
    // Truncated toward zero on both sides of the origin.
    EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 1).AddMilliseconds(900).ToUnixSeconds(), 1);
    // This moment is -0.5 s from the origin and gives 0; the next is -1.5 s and gives -1. Rounding
    // down would give -1 and -2, so plain floor division of the ticks does not meet these cases.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59).AddMilliseconds(500).ToUnixSeconds(), 0);
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 58).AddMilliseconds(500).ToUnixSeconds(), -1);
    // These are the first and last whole seconds of the supported range, -719,162 days × 86,400
    // being the lower one. One second further on either side throws.
    EXPECT_EQ(DateTime::FromUnixSeconds(-62'135'596'800), DateTime::MinValue);
    EXPECT_EQ(DateTime::FromUnixSeconds(253'402'300'799), DateTime(9999, 12, 31, 23, 59, 59));
    EXPECT_THROW(DateTime::FromUnixSeconds(-62'135'596'801), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromUnixSeconds(253'402'300'800), ArgumentOutOfRangeException);
    // Whole seconds survive the round trip at the origin, on a leap day (29 February 2000), before
    // the origin (1 January 1969) and in the last second of 2099, which lies beyond the reach of a
    // signed 32-bit count.
    for (const std::int64_t seconds :
         {std::int64_t{0}, std::int64_t{951'782'400}, std::int64_t{-86'400 * 365}, std::int64_t{4'102'444'799}}) {
        EXPECT_EQ(DateTime::FromUnixSeconds(seconds).ToUnixSeconds(), seconds);
    }
}

TEST(DateTimeTest, TextForms) {
    // Month, day, hour, minute and second all have one digit, so padded and unpadded specifiers
    // give different texts. The 45 ms need a leading zero in the fraction. `evening` covers the
    // 12-hour clock, where 19 becomes 07.
    const DateTime t = DateTime(2024, 3, 5, 7, 8, 9).AddMilliseconds(45);
    const DateTime evening(2005, 11, 20, 19, 0, 0);
    struct Row {
        DateTime value;
        const char* format;
        const char* expected;
    };
    // A format of one letter names a whole standard form, so "d" gives the full date while "%d"
    // gives the day number. With "FFF" trailing zeros are dropped, and the dot goes as well when
    // nothing is left: "ss.FFF" gives "00" for a whole second but "09.045" for 45 ms. An empty
    // format gives the same text as ToString() without one.
    const std::vector<Row> rows = {
        {t, "yyyy-MM-dd HH:mm:ss", "2024-03-05 07:08:09"},
        {t, "yyyy/MM/dd HH:mm", "2024/03/05 07:08"},
        {t, "yyyy/MM/dd", "2024/03/05"},
        {t, "yyyy年M月d日 HH:mm", "2024年3月5日 07:08"},
        {t, "M/d H:m:s", "3/5 7:8:9"},
        {evening, "yy y", "05 5"},
        {evening, "hh:mm tt", "07:00 午後"},
        {t, "h tt", "7 午前"},
        {t, "ddd dddd MMM MMMM", "火 火曜日 3月 3月"},
        {t, "ss.fff", "09.045"},
        {t, "ss.fffffff", "09.0450000"},
        {evening, "ss.FFF", "00"},
        {t, "ss.FFF", "09.045"},
        {t, "'at' HH\\h \"x\"", "at 07h x"},
        {t, "%d", "5"},
        {t, "", "2024/03/05 7:08:09"},
        {t, "d", "2024/03/05"},
        {t, "D", "2024年3月5日"},
        {t, "g", "2024/03/05 7:08"},
        {t, "t", "7:08"},
        {t, "s", "2024-03-05T07:08:09"},
        {t, "u", "2024-03-05 07:08:09Z"},
        {t, "o", "2024-03-05T07:08:09.0450000"},
        {t, "R", "Tue, 05 Mar 2024 07:08:09 GMT"},
        {DateTime::MinValue, "yyyy-MM-dd HH:mm:ss", "0001-01-01 00:00:00"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.value.ToString(r.format), r.expected) << r.format;
    }
    EXPECT_EQ(t.ToString(), "2024/03/05 7:08:09");
    // The four refusals are a quote left open, eight fraction digits where seven is the limit, a
    // lone letter that names no form, and a backslash with nothing after it.
    EXPECT_THROW(t.ToString("'open"), FormatException);
    EXPECT_THROW(t.ToString("ffffffff"), FormatException);
    EXPECT_THROW(t.ToString("Q"), FormatException);
    EXPECT_THROW(t.ToString("HH\\"), FormatException);
}

TEST(DateTimeTest, TextRoundTrips) {
    // None of these values has a part below a second, because the forms used here do not write one
    // and it would be lost on the way back.
    const std::vector<DateTime> values = {
        DateTime::MinValue,
        DateTime(1970, 1, 1),
        DateTime(2000, 2, 29, 23, 59, 59),
        DateTime(2024, 12, 31, 0, 0, 1),
        DateTime(9999, 12, 31, 23, 59, 59),
    };
    for (const DateTime& value : values) {
        const std::string strict = value.ToString("yyyy-MM-dd HH:mm:ss");
        EXPECT_EQ(DateTime::TryParseExact(strict, "yyyy-MM-dd HH:mm:ss"), value) << strict;
        EXPECT_EQ(DateTime::TryParse(strict), value) << strict;
        EXPECT_EQ(DateTime::TryParse(value.ToString()), value) << value.ToString();
        // This form leaves out the seconds, so the value read back is the start of the minute:
        // 23:59:59 returns as 23:59:00.
        EXPECT_EQ(DateTime::TryParse(value.ToString("yyyy/MM/dd HH:mm")), value.AddSeconds(-value.Second()));
    }
}

TEST(DateTimeTest, GeneralParserAcceptsTheServerForms) {
    struct Row {
        const char* text;
        DateTime expected;
    };
    // Either date separator is taken, as are one-digit fields, a T, spaces around the text and
    // repeated spaces before the time. Fraction digits count from the left: ".5" is 500 ms, and
    // ".1234567" is 1,234,567 ticks.
    const std::vector<Row> rows = {
        {"2024-01-02 03:04:05", DateTime(2024, 1, 2, 3, 4, 5)},
        {"2021/02/01", DateTime(2021, 2, 1)},
        {"2024/1/2 3:04", DateTime(2024, 1, 2, 3, 4, 0)},
        {"  2024-01-02T03:04:05 ", DateTime(2024, 1, 2, 3, 4, 5)},
        {"2024-01-02  03:04", DateTime(2024, 1, 2, 3, 4, 0)},
        {"2024-01-02 03:04:05.1234567", DateTime(2024, 1, 2, 3, 4, 5).AddTicks(1'234'567)},
        {"2024-01-02 03:04:05.5", DateTime(2024, 1, 2, 3, 4, 5, 500)},
        {"2024-02-29 23:59:59", DateTime(2024, 2, 29, 23, 59, 59)},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(DateTime::TryParse(r.text), r.expected) << r.text;
    }
}

// Texts as long as the server's "yyyy-MM-dd HH:mm:ss" but of another layout
// read as the general form reads them.
TEST(DateTimeTest, TextsOfTheServerFormsLengthReadByTheGeneralRules) {
    const DateTime expected(2024, 1, 2, 3, 4, 5);
    // Every text has 19 characters, so length alone cannot pick the layout. In ASCII '/' comes
    // just before '0' and ':' just after '9', so a digit test that is off by one at either end
    // would accept "/5" or ":5". The leading '-' must not be taken as the sign of a year.
    const std::vector<std::pair<const char*, std::optional<DateTime>>> rows = {
        {"2024-01-02T03:04:05", expected},     {"2024/01/02 03:04:05", expected},
        {" 2024-1-2 03:04:05 ", expected},     {"2024-01-02 03:04:5 ", expected},
        {"2024-01-02 03:04:0x", std::nullopt}, {"2024-01-02 03:04:/5", std::nullopt},
        {"2024-01-02 03:04::5", std::nullopt}, {"-024-01-02 03:04:05", std::nullopt},
        {"2024-01-02 03:04-05", std::nullopt},
    };
    for (const auto& [text, value] : rows) {
        EXPECT_EQ(DateTime::TryParse(text), value) << text;
    }
}

TEST(DateTimeTest, ParseFailures) {
    // A text that cannot be read gives an empty optional, not an exception. Besides impossible
    // dates, the general form refuses mixed separators, an hour without minutes, a dot with no
    // digits or with eight, a year of five digits and a time zone suffix, so an offset is not
    // silently dropped.
    const std::vector<const char*> general = {
        "",
        "   ",
        "0000-00-00 00:00:00",
        "2023-02-29 00:00:00",
        "2024-13-01",
        "2024-01-32",
        "2024-00-10",
        "2024-01-02 24:00:00",
        "2024-01-02 12:60:00",
        "2024-01-02 12:00:60",
        "2024-01-02 12:00:00Z",
        "2024-01-02 12:00:00+09:00",
        "2024-01-02 12:00:00 x",
        "2024.01.02",
        "2024-01/02",
        "12:00:00",
        "2024-01-02 12",
        "2024-01-02 12:",
        "2024-01-02 12:00:00.",
        "2024-01-02 12:00:00.12345678",
        "20240102",
        "12024-01-02",
        "abc",
        "2024-01-02\n03:04:05x",
    };
    for (const char* text : general) {
        EXPECT_EQ(DateTime::TryParse(text), std::nullopt) << text;
    }
    // Several of these are fine for TryParse, such as the slashes, the T and the outer spaces. The
    // exact form wants the given separators and the full width of every field.
    const std::vector<const char*> strict = {
        "",
        "2024/01/02 03:04:05",
        "2024-1-2 03:04:05",
        "2024-01-02 3:04:05",
        "2024-01-02T03:04:05",
        "2024-01-02 03:04:05 ",
        " 2024-01-02 03:04:05",
        "2024-01-02 03:04",
        "2023-02-29 00:00:00",
        "0000-00-00 00:00:00",
        "2024-01-02 03:04:05.0",
        "24-01-02 03:04:05",
    };
    for (const char* text : strict) {
        EXPECT_EQ(DateTime::TryParseExact(text, "yyyy-MM-dd HH:mm:ss"), std::nullopt) << text;
    }
    EXPECT_EQ(DateTime::TryParseExact("2024/1/2", "yyyy/M/d"), DateTime(2024, 1, 2));
    // Fields the format does not mention fall back to midnight on 1 January of year 1, so "05.250"
    // becomes 5.25 seconds into that day.
    EXPECT_EQ(DateTime::TryParseExact("05.250", "ss.fff"), DateTime(1, 1, 1, 0, 0, 5, 250));
    // A format the parser cannot use throws, unlike a text that fails to match. ToString accepts
    // "MMM", so the set of formats for reading is smaller than the one for writing.
    EXPECT_THROW(DateTime::TryParseExact("2024", "MMM"), FormatException);
}

} // namespace
