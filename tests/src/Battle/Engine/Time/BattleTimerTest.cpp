/*
 * Checks a countdown that takes the seconds its updater publishes off a limit and publishes its
 * times only when the floored remaining seconds change. Most tests push each frame's seconds by
 * hand through a FakeUpdater, so the arithmetic can be followed exactly. The last test puts a live
 * Updater on the fixture's manual clock, where the game speed and slow mode in the shared
 * BattleDataController decide how much each frame takes off.
 */
#include "src/Battle/Engine/Time/BattleTimer.h"

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Time/Updater.h"
#include "tests/src/Battle/Engine/Time/GameTimeFixture.h"
#include "tests/support/BattleStageFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using AppBattle::BattleTimer;
using AppBattle::Times;
using GameTimeTests::FakeUpdater;
using Quarn::Domain::MasterModel::VictoryCondition;

// values is declared first, so it is built before the constructor's Subscribe and outlives the
// subscription on destruction. The lambda holds this, so a Published must stay where it was made.
struct Published {
    explicit Published(const BattleTimer& timer)
        : subscription(timer.OnSecondsUpdate().Subscribe([this](const Times& times) { values.push_back(times); })) {}
    std::vector<Times> values;
    Rx::Disposable subscription;
};

TEST(TimesTest, SecondsFloorAndConvert) {
    EXPECT_EQ(Times::Second(0.4f).ToInt(), 0);
    // Floored, not cut toward zero: a cast to int would give 0 here.
    EXPECT_EQ(Times::Second(-0.2f).ToInt(), -1);
    EXPECT_EQ(Times::Second(3.0f).ToInt(), 3);
    const Times times{180.0f, 150.5f};
    EXPECT_FLOAT_EQ(times.ElapsedSeconds(), 29.5f);
    const Times::Second doubled = times.LimitSeconds * 2.0f;
    EXPECT_FLOAT_EQ(doubled, 360.0f);
}

TEST(BattleTimerTest, PublishesWhenTheWholeSecondsOfTheRemainingTimeChange) {
    FakeUpdater updater;
    BattleTimer timer(updater, 180.0f);
    Published published(timer);
    EXPECT_FLOAT_EQ(timer.Times().RemainLimitSeconds, 180.0f);

    // 180 becomes 179.98, so the floor drops from 180 to 179 and the first frame already
    // publishes.
    updater.update.OnNext(0.02f);
    ASSERT_EQ(published.values.size(), 1u);
    EXPECT_FLOAT_EQ(published.values[0].RemainLimitSeconds, 179.98f);
    EXPECT_FLOAT_EQ(published.values[0].LimitSeconds, 180.0f);

    // 179.98 - 0.5 = 179.48 still floors to 179, so nothing is published.
    updater.update.OnNext(0.5f);
    EXPECT_EQ(published.values.size(), 1u);

    // A frame longer than a second publishes once, with the new value.
    updater.update.OnNext(2.5f);
    // 179.48 - 2.5 = 176.98: the floor jumps from 179 to 176, and 178 and 177 get no event of
    // their own.
    ASSERT_EQ(published.values.size(), 2u);
    EXPECT_FLOAT_EQ(published.values[1].RemainLimitSeconds, 176.98f);

    timer.Reset();
    EXPECT_FLOAT_EQ(timer.Times().RemainLimitSeconds, 180.0f);
    // Reset puts the limit back without telling subscribers.
    EXPECT_EQ(published.values.size(), 2u);
}

TEST(BattleTimerTest, AZeroLimitGoesNegativeAndPublishesAtTheFirstFrame) {
    FakeUpdater updater;
    BattleTimer timer(updater, 0.0f);
    Published published(timer);
    updater.update.OnNext(0.02f);
    ASSERT_EQ(published.values.size(), 1u);
    EXPECT_FLOAT_EQ(published.values[0].RemainLimitSeconds, -0.02f);
    EXPECT_EQ(published.values[0].RemainLimitSeconds.ToInt(), -1);
}

TEST(BattleTimerTest, TakesItsLimitFromTheHandOffStage) {
    auto stage = TestSupport::MakeStage(1, VictoryCondition::Assault, 1, 90);
    // The timer built without a limit reads the stage in its constructor, so the stage has to be
    // set first.
    BattleDataController::Instance().SetStage(stage, TestSupport::MakeEnemies({{1, 1}}), nullptr, nullptr);
    FakeUpdater updater;
    BattleTimer timer(updater);
    EXPECT_FLOAT_EQ(timer.Times().LimitSeconds, 90.0f);
    EXPECT_FLOAT_EQ(timer.Times().RemainLimitSeconds, 90.0f);
}

class BattleTimerOnGameTimeTest : public GameTimeTests::GameTimeTest {};

// Fifty frames of 0.02 s: one real second.
TEST_F(BattleTimerOnGameTimeTest, LosesGameTimeAtTheGameSpeed) {
    struct Case {
        float gameSpeed;
        bool slowMode;
        float remaining;
    };
    // One second costs 1 or 2 seconds by speed; slow mode replaces the speed with 0.1, so both
    // slow cases lose 0.1.
    const Case cases[] = {{1.0f, false, 179.0f}, {2.0f, false, 178.0f}, {2.0f, true, 179.9f}, {1.0f, true, 179.9f}};
    for (const Case& c : cases) {
        BattleDataController::Instance().SetGameSpeed(c.gameSpeed);
        BattleDataController::Instance().slowMode = c.slowMode;
        AppBattle::Updater updater([] { return true; });
        BattleTimer timer(updater, 180.0f);
        Step(0.02, 1); // the hooks start in this frame
        const float start = timer.Times().RemainLimitSeconds;
        Step(0.02, 50);
        EXPECT_NEAR(start - timer.Times().RemainLimitSeconds, 180.0f - c.remaining, 1e-3f) << c.gameSpeed;
    }
}

} // namespace
