/*
 * Checks how the time left until an end date becomes a text, a validity answer and a day count. A
 * shared fixed clock supplies the present, so each case sets the remaining span exactly. The
 * fixture writes a small string table to a temporary folder, starts the runtime on that folder and
 * then reloads the game strings, so the expected texts come from the table written here.
 */
#include "src/App/Time/RemainingDateTime.h"
#include "src/App/Text/GameStrings.h"
#include "tests/src/App/Time/FixedClock.h"
#include "tests/src/App/Time/ManualRuntime.h"
#include "tests/src/App/Time/TemporaryResources.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Engine::DateTime;
using Engine::TimeSpan;

// A text table of its own, so the expectations do not depend on the game's wording.
class RemainingDateTimeTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the reload finds the runtime already on the
    // temporary folder.
    RemainingDateTimeTest() { GameStrings::Reload(); }
    // The destructor body runs before the members go, so the folder and the runtime still exist
    // during this reload.
    ~RemainingDateTimeTest() override { GameStrings::Reload(); }

    RemainingDateTime Remaining(TimeSpan left) const { return RemainingDateTime(now + left, clock); }

    // Must stay declared before the runtime, which takes its root during member initialisation.
    AppTest::TemporaryResources resources{{{"Text/GameStrings.txt", "RemainingDateTimeText,{0}|{1}\n"
                                                                    "EndDateTimeText,ends in {0} {1}\n"
                                                                    "DayLabel,d\nHourLabel,h\nMinuteLabel,m\n"}}};
    AppTest::ManualRuntime runtime{resources.Root()};
    DateTime now{2024, 1, 1, 12, 0, 0};
    std::shared_ptr<AppTest::FixedClock> clock = std::make_shared<AppTest::FixedClock>(now);
};

TEST_F(RemainingDateTimeTest, TextCountsStartedUnitsAtEachThreshold) {
    struct Case {
        TimeSpan left;
        const char* text;
    };
    // A unit is used only when its threshold is strictly passed, and its count is rounded up: 24
    // hours stays "24|h", while one minute more gives "2|d". Rounding up also holds below zero, so
    // -90 s, or -1.5 minutes, gives -1.
    const Case cases[] = {
        {TimeSpan(3, 0, 0, 1), "4|d"},      {TimeSpan(2, 0, 0, 0), "2|d"},
        {TimeSpan(1, 0, 1, 0), "2|d"},                                  // 1 day 1 minute
        {TimeSpan(47, 59, 0), "2|d"},                                   // 47 hours 59 minutes
        {TimeSpan(24, 0, 0), "24|h"},                                   // exactly one day
        {TimeSpan(1, 30, 0), "2|h"},        {TimeSpan(1, 1, 0), "2|h"}, // 61 minutes
        {TimeSpan(1, 0, 0), "60|m"},        {TimeSpan(0, 1, 1), "2|m"},
        {TimeSpan(0, 0, 30), "1|m"},        {TimeSpan(0, 0, 0), "0|m"},
        {TimeSpan(0, 0, -30), "0|m"},       {TimeSpan(0, 0, -90), "-1|m"},
        {TimeSpan(-3, 0, 0, 0), "-4320|m"}, // long past: still minutes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Remaining(c.left).GetRemainingText(GameStrings::Key::RemainingDateTimeText), c.text)
            << c.left.ToString();
    }
    EXPECT_EQ(Remaining(TimeSpan(3, 0, 0, 0)).GetRemainingText(GameStrings::Key::EndDateTimeText), "ends in 3 d");
}

TEST_F(RemainingDateTimeTest, ValidUntilTheEndInclusiveAndDaysRoundUp) {
    const RemainingDateTime remaining = Remaining(TimeSpan(1, 0, 0, 1));
    EXPECT_TRUE(remaining.IsValid());
    EXPECT_EQ(remaining.GetRemainingDay(), 2);

    // The object reads the shared clock at each call, so moving the clock changes the answers of
    // an existing instance.
    clock->now = remaining.EndDateTime;
    EXPECT_TRUE(remaining.IsValid());
    EXPECT_EQ(remaining.GetRemainingDay(), 0);

    clock->now = remaining.EndDateTime + TimeSpan(0, 0, 1);
    EXPECT_FALSE(remaining.IsValid());
    EXPECT_EQ(remaining.GetRemainingDay(), 0); // ceiling of a fraction of a day past

    // One day and one second past is slightly below -1 day, which rounds up to -1.
    clock->now = remaining.EndDateTime + TimeSpan(1, 0, 0, 1);
    EXPECT_EQ(remaining.GetRemainingDay(), -1);
}

} // namespace
