/*
 * Checks that a duration given in seconds or milliseconds fills both fields, and how equality and
 * the hash use them.
 */
#include "src/App/Time/TimeUnit.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeUnitTest, BuildsBothFieldsRoundingHalvesToEven) {
    using Unit = TimeUnit::Unit;
    struct Case {
        Unit unit;
        float value;
        std::int32_t milliseconds;
        float seconds;
    };
    // Only the whole milliseconds are rounded; the seconds keep the fraction. Ties go to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4, and 0.0005 s, or half a millisecond, gives 0. The
    // last row casts a number outside the two units used here and expects zero in both fields.
    const Case cases[] = {
        {Unit::Milliseconds, 2.5f, 2, 0.0025f},       {Unit::Milliseconds, 3.5f, 4, 0.0035f},
        {Unit::Milliseconds, -2.5f, -2, -0.0025f},    {Unit::Milliseconds, 1500.0f, 1500, 1.5f},
        {Unit::Milliseconds, 1500.4f, 1500, 1.5004f}, {Unit::Seconds, 1.5f, 1500, 1.5f},
        {Unit::Seconds, 0.0025f, 2, 0.0025f}, // 2.5 ms in single precision: to even
        {Unit::Seconds, 0.0015f, 2, 0.0015f},         {Unit::Seconds, 0.0005f, 0, 0.0005f},
        {static_cast<Unit>(2), 10.0f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        const TimeUnit unit(c.unit, c.value);
        EXPECT_EQ(unit.Milliseconds, c.milliseconds) << static_cast<int>(c.unit) << " " << c.value;
        EXPECT_FLOAT_EQ(unit.Seconds, c.seconds) << static_cast<int>(c.unit) << " " << c.value;
    }
}

TEST(TimeUnitTest, EqualWhenBothFieldsAreEqual) {
    using Unit = TimeUnit::Unit;
    EXPECT_EQ(TimeUnit(Unit::Seconds, 1.5f), TimeUnit(Unit::Milliseconds, 1500.0f));
    // Same whole milliseconds, different seconds.
    EXPECT_FALSE(TimeUnit(Unit::Milliseconds, 1500.0f) == TimeUnit(Unit::Milliseconds, 1500.25f));
    // The hash is the whole milliseconds, so the quarter millisecond that matters for equality
    // does not show in it.
    EXPECT_EQ(TimeUnit(Unit::Milliseconds, 1500.25f).GetHashCode(), 1500);
}

} // namespace
