/*
 * Checks a clock that serves the device time until it is synchronised, and from then on the server
 * time plus the real time elapsed since. The device clock is injected as a function and real time
 * comes from a manually stepped runtime, so no result depends on the machine. The cases cover
 * truncation to seconds, repeated synchronisation, Unix seconds and a refused server time.
 */
#include "src/App/Time/ServerTime.h"
#include "src/App/Time/DateTime.h"
#include "tests/src/App/Time/ManualRuntime.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Engine::DateTime;

class ServerTimeTest : public ::testing::Test {
protected:
    // The device clock reads a fixed local time with a fraction of a second.
    DateTime device{2024, 5, 6, 7, 8, 9, 750};
    AppTest::ManualRuntime runtime;
    // The function captures the fixture and reads the device field at each call, so a test can
    // move the device clock by assigning that field.
    App::ServerTime clock{[this] { return device; }};
};

TEST_F(ServerTimeTest, BeforeAnyResponseTheDeviceClockServesToTheSecond) {
    EXPECT_FALSE(clock.ServerTimeNowOrNull().has_value());
    EXPECT_EQ(clock.ServerDateTime(), DateTime(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(App::DateTime(clock).Now(), DateTime(2024, 5, 6, 7, 8, 9));

    // Without a synchronisation nothing is cached: the next reading follows the device clock.
    device = DateTime(2024, 5, 6, 7, 9, 0);
    EXPECT_EQ(clock.ServerDateTime(), device);
}

// The two real-time readings are truncated separately, so the same 90.7 s can read
// as 90 or 91 whole seconds.
TEST(ServerTimeRealTimeTest, FollowsRealTimeInWholeSecondsTruncatedSeparately) {
    const DateTime device(2024, 5, 6, 7, 8, 9);
    struct Case {
        double syncAt;
        double readAt;
        DateTime expected;
    };
    // The elapsed time is the truncated read time minus the truncated sync time. Synchronised at
    // 0.5 and read at 91.2, it is 91 - 0 = 91 s although 90.7 s passed; at 0.2 and 90.9 it is 90 -
    // 0 = 90 s.
    const Case cases[] = {
        {0.0, 90.7, DateTime(2024, 1, 1, 12, 1, 30)},
        {0.2, 90.9, DateTime(2024, 1, 1, 12, 1, 30)},
        {0.5, 91.2, DateTime(2024, 1, 1, 12, 1, 31)},
        {10.9, 101.6, DateTime(2024, 1, 1, 12, 1, 31)},
    };
    for (const Case& c : cases) {
        // Each case gets a new runtime so that its sync time counts from zero.
        AppTest::ManualRuntime own;
        own.Step(c.syncAt);
        App::ServerTime server([device] { return device; });
        server.SyncTime(DateTime(2024, 1, 1, 12, 0, 0));
        own.Step(c.readAt - c.syncAt);
        EXPECT_EQ(server.ServerDateTime(), c.expected) << "synchronised at " << c.syncAt << ", read at " << c.readAt;
        EXPECT_EQ(server.ServerDateTime().Millisecond(), 0);
    }
}

TEST_F(ServerTimeTest, EachSynchronisationReplacesTheLastEvenBackwards) {
    clock.SyncTime(DateTime(2024, 1, 1, 12, 0, 0));
    runtime.Steps(10, 1.0);
    // An hour earlier than the last synchronisation; the ten seconds already elapsed must not
    // carry over either.
    clock.SyncTime(DateTime(2024, 1, 1, 11, 0, 0));
    EXPECT_EQ(clock.ServerDateTime(), DateTime(2024, 1, 1, 11, 0, 0));
    runtime.Steps(5, 1.0);
    EXPECT_EQ(clock.ServerDateTime(), DateTime(2024, 1, 1, 11, 0, 5));
}

TEST_F(ServerTimeTest, TakesUnixSecondsDirectly) {
    clock.SyncTime(std::int64_t{1'704'110'400}); // 2024-01-01 12:00:00
    runtime.Step(2.0);
    EXPECT_EQ(clock.ServerTimeNowOrNull(), std::int64_t{1'704'110'402});
    EXPECT_EQ(clock.GetBestTimeAvailable(), std::int64_t{1'704'110'402});
    EXPECT_EQ(clock.ServerDateTime(), DateTime(2024, 1, 1, 12, 0, 2));
}

// A server time text that did not parse arrives as the smallest date-time; the
// clock keeps what it had instead of jumping to year 1.
TEST_F(ServerTimeTest, AnUnparsedServerTimeLeavesTheClockWhereItWas) {
    TestSupport::LogCapture log;

    clock.SyncTime(DateTime::MinValue);
    EXPECT_FALSE(clock.ServerTimeNowOrNull().has_value());
    EXPECT_EQ(clock.ServerDateTime(), DateTime(2024, 5, 6, 7, 8, 9));

    clock.SyncTime(DateTime(2024, 1, 1, 12, 0, 0));
    runtime.Step(3.0);
    // The refused value must not restart the elapsed time: 3 s before it and 2 s after it add up
    // to 12:00:05.
    clock.SyncTime(DateTime::MinValue);
    runtime.Step(2.0);
    EXPECT_EQ(clock.ServerDateTime(), DateTime(2024, 1, 1, 12, 0, 5));

    // One warning for each of the two refused values, none for the accepted one.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "server time did not parse"));
}

TEST_F(ServerTimeTest, TheClockOfTheRunIsOneInstance) {
    EXPECT_EQ(&App::ServerTime::Instance(), &App::ServerTime::Instance());
}

} // namespace
