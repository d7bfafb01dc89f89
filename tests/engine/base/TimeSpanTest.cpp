/*
 * Tests a signed span held as a count of ticks, 10,000 to the millisecond: its components and
 * totals, its factories, its limits and its text forms. The sign belongs to the whole count, so
 * components read from a negative span are negative too. Results outside the range throw instead
 * of wrapping, with a different exception for arithmetic than for constructors.
 */
#include "engine/base/TimeSpan.h"

#include "engine/base/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

using Engine::ArgumentException;
using Engine::ArgumentOutOfRangeException;
using Engine::FormatException;
using Engine::OverflowException;
using Engine::TimeSpan;

TEST(TimeSpanTest, ComponentsTruncateTowardZero) {
    // The number of arguments picks the leading unit: one is ticks, three start at hours, four at
    // days, and five add milliseconds.
    const TimeSpan positive(1, 2, 3, 4, 567);
    EXPECT_EQ(positive.Days(), 1);
    EXPECT_EQ(positive.Hours(), 2);
    EXPECT_EQ(positive.Minutes(), 3);
    EXPECT_EQ(positive.Seconds(), 4);
    EXPECT_EQ(positive.Milliseconds(), 567);
    const TimeSpan negative = -positive;
    // Rounding down instead of toward zero would give -2 days here.
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Minutes(), -3);
    EXPECT_EQ(negative.Seconds(), -4);
    EXPECT_EQ(negative.Milliseconds(), -567);
    // Hours and minutes, not totals: a whole day reads 0 hours.
    EXPECT_EQ(TimeSpan(24, 0, 0).Hours(), 0);
    EXPECT_EQ(TimeSpan(3, 25, 59).Minutes(), 25);
}

TEST(TimeSpanTest, TotalsOfWholeUnitsAreExact) {
    EXPECT_EQ(TimeSpan(1, 0, 0).TotalHours(), 1.0);
    EXPECT_EQ(TimeSpan(36, 0, 0).TotalDays(), 1.5);
    EXPECT_EQ(TimeSpan(0, 1, 30).TotalMinutes(), 1.5);
    EXPECT_EQ(TimeSpan(0, 0, 90).TotalSeconds(), 90.0);
    EXPECT_EQ(TimeSpan(0, 0, 0, 1, 250).TotalMilliseconds(), 1250.0);
    EXPECT_EQ(TimeSpan(-1, 0, 0).TotalHours(), -1.0);
    // One tick short of three hours must stay below 3.0 and not be rounded up to it.
    EXPECT_EQ(TimeSpan(3 * TimeSpan::TicksPerHour - 1).TotalHours() < 3.0, true);
    // 47:59 is about 1.9993 days, so rounding up gives 2; a total slightly too high for a whole
    // day would gain an extra one.
    EXPECT_EQ(std::ceil(TimeSpan(47, 59, 0).TotalDays()), 2.0);
}

TEST(TimeSpanTest, FactoriesRoundToMilliseconds) {
    struct Row {
        TimeSpan value;
        std::int64_t ticks;
    };
    // Halves round away from zero: 1.0005 s is 1000.5 ms, becomes 1001 ms and so 10,010,000 ticks,
    // and -0.0005 s becomes -1 ms. FromTicks does not round.
    const std::vector<Row> rows = {
        {TimeSpan::FromSeconds(1.0004), 10'000'000}, {TimeSpan::FromSeconds(1.0005), 10'010'000},
        {TimeSpan::FromSeconds(-0.0005), -10'000},   {TimeSpan::FromMilliseconds(2.5), 30'000},
        {TimeSpan::FromMinutes(1.5), 900'000'000},   {TimeSpan::FromHours(-2), -72'000'000'000},
        {TimeSpan::FromDays(0.5), 432'000'000'000},  {TimeSpan::FromTicks(7), 7},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.value.Ticks(), r.ticks);
    }
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentException);
    EXPECT_THROW(TimeSpan::FromDays(1e20), OverflowException);
    EXPECT_THROW(TimeSpan::FromMilliseconds(-1e300), OverflowException);
}

TEST(TimeSpanTest, OverflowThrows) {
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue - TimeSpan(1), OverflowException);
    // The smallest count has no positive counterpart in 64 bits, so negation and Duration both
    // fail.
    EXPECT_THROW(-TimeSpan::MinValue, OverflowException);
    EXPECT_THROW(TimeSpan::MinValue.Duration(), OverflowException);
    EXPECT_THROW(TimeSpan(INT_MAX, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(TimeSpan(INT_MAX, 0, 0, 0, 0), ArgumentOutOfRangeException);
    // The largest 64-bit count is about 10,675,199.12 days, so this is the last whole day that
    // fits.
    EXPECT_EQ(TimeSpan(10'675'199, 0, 0, 0).Days(), 10'675'199);
    EXPECT_THROW(TimeSpan(10'675'200, 0, 0, 0), ArgumentOutOfRangeException);
    EXPECT_EQ(TimeSpan(-5).Duration(), TimeSpan(5));
    EXPECT_EQ(TimeSpan(0, 0, 30) + TimeSpan(0, 0, 45), TimeSpan(0, 1, 15));
    EXPECT_LT(TimeSpan(-1), TimeSpan::Zero);
}

TEST(TimeSpanTest, TextForms) {
    struct Row {
        TimeSpan value;
        const char* format;
        const char* expected;
    };
    const TimeSpan full(1, 2, 3, 4, 500);
    // An empty format acts as "c". Custom forms print components and no sign, so 26 hours show as
    // 02 and minus one hour as 01:00; F drops trailing zeros, and with a zero fraction leaves
    // nothing.
    const std::vector<Row> rows = {
        {full, "c", "1.02:03:04.5000000"},
        {TimeSpan(0, 0, 30), "", "00:00:30"},
        {TimeSpan(0, -1, 0), "c", "-00:01:00"},
        {full, "g", "1:2:03:04.5"},
        {TimeSpan(0, 5, 0), "g", "0:05:00"},
        {full, "G", "1:02:03:04.5000000"},
        {TimeSpan(3, 25, 7), "hh\\:mm\\:ss", "03:25:07"},
        {full, "hh\\:mm\\:ss", "02:03:04"},
        {full, "%h", "2"},
        {full, "d\\.hh", "1.02"},
        {full, "ddd", "001"},
        {full, "'T'hh", "T02"},
        {full, "fff", "500"},
        {full, "FF", "5"},
        {TimeSpan(3, 0, 0), "FF", ""},
        {TimeSpan(-1, 0, 0), "hh\\:mm", "01:00"},
        {TimeSpan::MinValue, "c", "-10675199.02:48:05.4775808"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.value.ToString(r.format), r.expected) << r.format;
    }
    EXPECT_EQ(full.ToString(), "1.02:03:04.5000000");
    // Separators need an escape or quotes, and a lone custom letter needs a % before it. The
    // others run past the longest allowed repeat or end inside a quote or escape.
    for (const char* bad : {"hh:mm", "hhh", "ddddddddd", "ffffffff", "'abc", "\\", "%", "x", "h"}) {
        EXPECT_THROW(full.ToString(bad), FormatException) << bad;
    }
}

} // namespace
