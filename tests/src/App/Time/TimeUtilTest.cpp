/*
 * Checks the time helpers in three groups: arithmetic on ticks, Unix seconds and periods; parsing
 * of server texts with a fallback; and frame times and coroutine waits. The first two groups need
 * no runtime, and where the present matters a fake time text pins it. The frame tests use a
 * fixture with a manually stepped runtime and a component to run the waits on. Time scale, game
 * speed and the fake time source are shared state, so tests that change them mostly put them back.
 */
#include "src/App/Time/TimeUtil.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "src/App/Time/FakeTime.h"
#include "src/App/Time/ParseUtil.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "tests/src/App/Time/ManualRuntime.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Engine::DateTime;

// A second has 10,000,000 ticks, so 19,999,999 is one tick short of two seconds and gives 1; its
// negative gives -1, where rounding down would give -2. In the largest hour case the product is
// about 7.7e19, beyond 64 bits, so the expected value is computed in unsigned arithmetic, which
// wraps by definition.
TEST(TimeUtilTest, TickConversionsTruncateTowardZero) {
    EXPECT_EQ(TimeUtil::TicksToSeconds(19'999'999), 1);
    EXPECT_EQ(TimeUtil::TicksToSeconds(-19'999'999), -1);
    EXPECT_EQ(TimeUtil::TicksToMillis(19'999), 1);
    EXPECT_EQ(TimeUtil::TicksToMillis(-19'999), -1);
    EXPECT_EQ(TimeUtil::DaysToTicks(1), Engine::TimeSpan::TicksPerDay);
    EXPECT_EQ(TimeUtil::HoursToTicks(-2), -2 * Engine::TimeSpan::TicksPerHour);
    EXPECT_EQ(TimeUtil::MinutesToTicks(3), 3 * Engine::TimeSpan::TicksPerMinute);
    // Products beyond the 32-bit range stay exact.
    EXPECT_EQ(TimeUtil::SecondsToTicks(std::numeric_limits<std::int32_t>::max()), 21'474'836'470'000'000);
    EXPECT_EQ(TimeUtil::DaysToTicks(-3'652'059), -3'652'059 * Engine::TimeSpan::TicksPerDay);
    // Beyond any date the product wraps instead of overflowing.
    EXPECT_EQ(TimeUtil::HoursToTicks(std::numeric_limits<std::int32_t>::max()),
              static_cast<std::int64_t>(std::uint64_t{2147483647} * 36'000'000'000u));
    EXPECT_EQ(TimeUtil::MillisToTicks(1'500), 15'000'000);
}

TEST(TimeUtilTest, UnixSecondsAreCountedOnTheZoneLessWallClock) {
    struct Case {
        DateTime dateTime;
        std::int64_t seconds;
    };
    // Truncation toward zero makes the second before the epoch special: half a second before 1970
    // gives 0, the same as the epoch itself, while a full second before gives -1.
    const Case cases[] = {
        {DateTime(1970, 1, 1, 0, 0, 0), 0},
        {DateTime(2024, 1, 1, 12, 0, 0), 1'704'110'400},
        {DateTime(2024, 1, 1, 12, 0, 0, 999), 1'704'110'400}, // truncated
        {DateTime(1969, 12, 31, 23, 59, 59, 500), 0},         // toward zero, not down
        {DateTime(1969, 12, 31, 23, 59, 59), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUtil::DateTimeToUnixTimestamp(c.dateTime), c.seconds) << c.dateTime.ToString();
    }
    EXPECT_EQ(TimeUtil::UnixTimestampToDateTime(1'704'110'400), DateTime(2024, 1, 1, 12, 0, 0));
    EXPECT_EQ(TimeUtil::UnixTimestampToDateTime(-1), DateTime(1969, 12, 31, 23, 59, 59));
    // About 4.6e11 seconds, or some 14,600 years: the tick count still fits in 64 bits, but the
    // date lies past year 9999, so the date range is what refuses it.
    EXPECT_THROW(TimeUtil::UnixTimestampToDateTime(std::numeric_limits<std::int64_t>::max() / 20'000'000),
                 Engine::ArgumentOutOfRangeException);
}

TEST(TimeUtilTest, PeriodTestsIncludeBothEnds) {
    const DateTime start(2024, 1, 1, 0, 0, 0);
    const DateTime end(2024, 1, 2, 0, 0, 0);
    EXPECT_TRUE(TimeUtil::IsPeriodInner(start, start, end));
    EXPECT_TRUE(TimeUtil::IsPeriodInner(end, start, end));
    // A span of 1 is a single tick, the smallest step a date-time can take, so the bounds are
    // tested as tightly as possible.
    EXPECT_FALSE(TimeUtil::IsPeriodInner(start - Engine::TimeSpan(1), start, end));
    EXPECT_FALSE(TimeUtil::IsPeriodInner(end + Engine::TimeSpan(1), start, end));
    // A period is over only strictly after its end, in agreement with the inclusive test above: at
    // the end instant it is still running.
    EXPECT_FALSE(TimeUtil::IsPeriodOver(end, end));
    EXPECT_TRUE(TimeUtil::IsPeriodOver(end + Engine::TimeSpan(1), end));
}

TEST(TimeUtilTest, SecondsElapsedIsClampedAtZero) {
    const DateTime t(2024, 1, 1, 0, 0, 0);
    EXPECT_FLOAT_EQ(TimeUtil::SecondsElapsed(t, t.AddSeconds(1.5)), 1.5f);
    EXPECT_FLOAT_EQ(TimeUtil::SecondsElapsed(t.AddSeconds(1.5), t), 0.0f);
    // The whole calendar is 3,652,059 days of 86,400 s. The largest date-time is one tick short of
    // that, a difference lost in single precision.
    EXPECT_FLOAT_EQ(TimeUtil::SecondsElapsed(DateTime::MinValue, DateTime::MaxValue), 315'537'897'600.0f);
}

TEST(TimeUtilTest, DifferenceFromNowIsInWholeSecondsTowardZero) {
    App::FakeTime::SetTextSource([] { return std::string("2024-01-01 00:00:10"); });
    const DateTime now(2024, 1, 1, 0, 0, 10);
    // Past instants give positive seconds and future ones negative; 1.9 s is cut to 1 on either
    // side.
    EXPECT_EQ(TimeUtil::GetDifferenceSecondsFromNow(now.AddMilliseconds(-1900)), 1);
    EXPECT_EQ(TimeUtil::GetDifferenceSecondsFromNow(now.AddMilliseconds(1900)), -1);
    EXPECT_EQ(TimeUtil::GetDifferenceSecondsFromNow(now.AddMilliseconds(-999)), 0);
    EXPECT_EQ(TimeUtil::GetDifferenceSecondsFromNow(now.AddDays(-1)), 86'400);
    // The source is static, so leaving it set would pin the time for tests that run later.
    App::FakeTime::SetTextSource({});
}

TEST(ParseUtilTest, SafeParseReadsServerTextsAndFallsBackToTheDefault) {
    const DateTime fallback(2000, 1, 1, 0, 0, 0);
    struct Case {
        const char* text;
        DateTime expected;
    };
    // Either date separator, a date without a time and surrounding spaces are accepted. Empty
    // text, impossible dates such as 30 February and the hour 24 give the fallback instead of an
    // exception.
    const Case cases[] = {
        {"2024-01-02 03:04:05", DateTime(2024, 1, 2, 3, 4, 5)},
        {"2024/01/02 03:04:05", DateTime(2024, 1, 2, 3, 4, 5)},
        {"2024-01-02", DateTime(2024, 1, 2)},
        {" 2024-01-02 03:04:05 ", DateTime(2024, 1, 2, 3, 4, 5)},
        {"", fallback},
        {"abc", fallback},
        {"2024-02-30 00:00:00", fallback},
        {"0000-00-00 00:00:00", fallback},
        {"2024-01-02 24:00:00", fallback},
        {"2024-01-02T03:04:05Z", fallback}, // zones are never converted: refused
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseUtil::SafeParse(c.text, fallback), c.expected) << '"' << c.text << '"';
    }
}

class TimeUtilFrameTest : public ::testing::Test {
protected:
    // The battle controller is a single instance that outlives the fixture, so its speed and slow
    // mode are restored here even when an assertion has failed.
    ~TimeUtilFrameTest() override {
        BattleDataController::Instance().SetGameSpeed(1.0f);
        BattleDataController::Instance().slowMode = false;
    }

    // Runs routines on a component of its own.
    class Runner : public Engine::Component {};

    AppTest::ManualRuntime runtime;
    // Declared after the runtime because the game object is created in the running engine.
    Engine::Handle<Runner> runner = Engine::GameObject::Create("Runner")->AddComponent<Runner>();
};

TEST_F(TimeUtilFrameTest, DeltaTimeKinds) {
    Engine::Time::SetTimeScale(0.5f);
    // A quarter second of real time at half scale: 0.125 s scaled, 0.25 s unscaled.
    runtime.Step(0.25);
    EXPECT_FLOAT_EQ(TimeUtil::GetDeltaTime(TimeUtil::DeltaTimeType::DELTA_TIME), 0.125f);
    EXPECT_FLOAT_EQ(TimeUtil::GetDeltaTime(TimeUtil::DeltaTimeType::UNSCALED_DELTA_TIME), 0.25f);
    EXPECT_FLOAT_EQ(TimeUtil::GetDeltaTime(static_cast<TimeUtil::DeltaTimeType>(7)), Engine::Time::MaximumDeltaTime());
    EXPECT_FLOAT_EQ(TimeUtil::GetDeltaTime(TimeUtil::DeltaTimeType::FIXED_DELTA_TIME), 0.02f);
    Engine::Time::SetFixedDeltaTime(0.05f);
    EXPECT_FLOAT_EQ(TimeUtil::GetDeltaTime(TimeUtil::DeltaTimeType::FIXED_DELTA_TIME), 0.05f);
}

TEST_F(TimeUtilFrameTest, WaitsOfZeroEndAtTheirFirstStep) {
    // No frame is run here. Starting a coroutine runs it up to its first suspension, so a wait of
    // zero or less must finish inside the call.
    EXPECT_TRUE(runner->StartCoroutine(TimeUtil::WaitForUnscaledSeconds(0.0f)).IsDone());
    EXPECT_TRUE(runner->StartCoroutine(TimeUtil::WaitForFixedSeconds(0.0f)).IsDone());
    EXPECT_TRUE(runner->StartCoroutine(TimeUtil::WaitForFixedSeconds(-1.0f)).IsDone());
}

// A fixed wait counts fixed steps, which follow the scaled time: two steps of
// 0.125 s per quarter-second frame at full speed.
TEST_F(TimeUtilFrameTest, AFixedWaitCountsFixedSteps) {
    struct Case {
        float timeScale;
        int frames; // until the wait ends; 0 for never
    };
    // The wait of 0.5 s needs four steps of 0.125 s. At half scale a frame brings 0.125 s of game
    // time, one step, hence four frames; at double scale it brings 0.5 s, hence one. At scale zero
    // no fixed step runs.
    const Case cases[] = {{1.0f, 2}, {0.5f, 4}, {2.0f, 1}, {0.0f, 0}};
    Engine::Time::SetFixedDeltaTime(0.125f);
    for (const Case& c : cases) {
        Engine::Time::SetTimeScale(c.timeScale);
        // Started between fixed steps; the first step is subtracted at once, and the
        // wait ends after the fourth step.
        const Engine::Coroutine wait = runner->StartCoroutine(TimeUtil::WaitForFixedSeconds(0.5f));
        int frames = 0;
        // The limit of ten frames ends the loop for the wait that never finishes, which is then
        // reported as 0.
        while (!wait.IsDone() && frames < 10) {
            runtime.Step(0.25);
            ++frames;
        }
        EXPECT_EQ(wait.IsDone() ? frames : 0, c.frames) << "time scale " << c.timeScale;
        // Removes the unfinished wait of the zero-scale case.
        runner->StopAllCoroutines();
    }
    Engine::Time::SetTimeScale(1.0f);
}

// Real-time waits ignore both the engine's time scale and the battle's game speed.
TEST_F(TimeUtilFrameTest, AnUnscaledWaitCountsRealFrameTime) {
    // Run before the wait starts, so that the current frame time is already 0.25 s when the first
    // subtraction is made.
    runtime.Step(0.25);
    Engine::Time::SetTimeScale(0.0f);
    BattleDataController::Instance().SetGameSpeed(2.0f);

    // The first subtraction uses the frame time of the frame that starts the wait.
    const Engine::Coroutine wait = runner->StartCoroutine(TimeUtil::WaitForUnscaledSeconds(1.0f));
    int frames = 0;
    while (!wait.IsDone() && frames < 10) {
        runtime.Step(0.25);
        ++frames;
    }
    // Subtractions of 0.25 s at the start and in the next three frames bring the wait to zero, and
    // it ends on the fourth frame. Scaled time would stand still here.
    EXPECT_EQ(frames, 4);
    Engine::Time::SetTimeScale(1.0f);
}

} // namespace
