#include "src/Battle/Engine/Time/BattleSlowMotion.h"

#include "src/Battle/Engine/Event/EventBus.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/UnitData/BattleEnemyData.h"
#include "tests/src/Battle/Engine/Time/GameTimeFixture.h"

#include "engine/rx/FrameClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using AppBattle::BattleSlowMotion;

class BattleSlowMotionTest : public GameTimeTests::GameTimeTest {
protected:
    static bool SlowMode() { return BattleDataController::Instance().slowMode; }

    // Plays a slow motion inside a frame, as the battle does (from an event or a
    // per-frame call): the frame runs and the call comes at its end.
    void PlayDuringFrame(std::function<void()> callback) {
        bool played = false;
        Rx::Disposable once = Rx::FrameClock::Subscribe([&] {
            if (!played) {
                played = true;
                slowMotion.PlaySlowMotion(callback);
            }
        });
        Step(0.02);
        ASSERT_TRUE(played);
    }

    AppBattle::EventBus bus;
    BattleSlowMotion slowMotion{bus};
};

// An enemy sheet with only the two flags the slow motion reads.
std::shared_ptr<AppBattle::IBattleUnitData> Sheet(bool named, bool boss) {
    AppBattle::BattleEnemyData::EnemyParameter param;
    param.IsNamed = named;
    param.IsBoss = boss;
    return std::make_shared<AppBattle::BattleEnemyData>(nullptr, param);
}

TEST_F(BattleSlowMotionTest, LastsOneSecondOfRealTimeWhateverTheGameSpeed) {
    for (const float gameSpeed : {1.0f, 2.0f}) {
        BattleDataController::Instance().SetGameSpeed(gameSpeed);
        bool done = false;
        PlayDuringFrame([&] { done = true; });
        EXPECT_TRUE(SlowMode());
        EXPECT_FLOAT_EQ(BattleDataController::Instance().GameSpeed(), 0.1f);
        Step(0.02, 49);
        EXPECT_FALSE(done);
        EXPECT_FLOAT_EQ(BattleDataController::Instance().GameSpeed(), 0.1f);
        Step(0.02);
        EXPECT_TRUE(done);
        EXPECT_FALSE(SlowMode());
        EXPECT_FLOAT_EQ(BattleDataController::Instance().GameSpeed(), gameSpeed);
    }
}

// A boss dies 0.6 s before the battle is decided: the game-end slow motion
// restarts the full second and both callbacks run, in order, one second after it.
TEST_F(BattleSlowMotionTest, ASlowMotionPlayedIntoAnotherRestartsTheSecondAndKeepsItsCallbacks) {
    std::vector<std::string> ran;
    PlayDuringFrame([&] { ran.push_back("first"); });
    Step(0.02, 29);
    PlayDuringFrame([&] { ran.push_back("game end"); });
    Step(0.02, 49);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(SlowMode());
    Step(0.02);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "game end"}));
    EXPECT_FALSE(SlowMode());
}

TEST_F(BattleSlowMotionTest, ACallbackThatPlaysAgainKeepsTheSlowModeOn) {
    int ends = 0;
    PlayDuringFrame([&] {
        ++ends;
        slowMotion.PlaySlowMotion([&] { ++ends; });
    });
    Step(0.02, 50);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(SlowMode());
    Step(0.02, 50);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(SlowMode());
}

TEST_F(BattleSlowMotionTest, PlaysForNamedAndBossDeathsAndBastionHits) {
    struct Case {
        const char* name;
        bool named;
        bool boss;
        bool slows;
    };
    const Case cases[] = {
        {"common enemy", false, false, false},
        {"named enemy", true, false, true},
        {"boss", false, true, true},
    };
    for (const Case& c : cases) {
        bus.DeadUnitSubject().OnNext(Sheet(c.named, c.boss));
        EXPECT_EQ(SlowMode(), c.slows) << c.name;
        // Sent between frames, the second runs from the end of the next frame.
        Step(0.02, 51);
        EXPECT_FALSE(SlowMode()) << c.name;
    }
    bus.DamagedBastionSubject().OnNext(nullptr);
    EXPECT_TRUE(SlowMode());
    Step(0.02, 51);
    EXPECT_FALSE(SlowMode());
}

} // namespace
