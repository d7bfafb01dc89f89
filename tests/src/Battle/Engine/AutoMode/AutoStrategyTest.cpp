// The automatic strategy attack over the real gauge: it strikes with a full
// gauge only while its switch is on, and holds a full gauge through a march.

#include "src/Battle/Engine/AutoMode/AutoStrategy.h"
#include "src/Battle/Engine/Event/EventBus.h"
#include "src/Battle/Engine/Strategy/Strategy.h"
#include "tests/src/Battle/Engine/AutoMode/AutoModeDoubles.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A gauge that fills in 10 game seconds, its frame times sent by hand.
class AutoStrategyTest : public ::testing::Test {
protected:
    AutoStrategyTest() {
        bus->OnActivateStrategy().Subscribe([this](Rx::Unit) { ++requests; }).AddTo(owner);
        bus->OnAttackStrategy().Subscribe([this](const AppBattle::AttackablePtr&) { ++strikes; }).AddTo(owner);
    }

    std::shared_ptr<AppBattle::EventBus> bus = std::make_shared<AppBattle::EventBus>();
    Rx::Subject<float> ticks;
    std::shared_ptr<AppBattle::Strategy> strategy =
        std::make_shared<AppBattle::Strategy>(ticks, *bus, *bus, 100.0f, 10.0f);
    std::shared_ptr<AutoModeTest::PhaseDouble> phase = std::make_shared<AutoModeTest::PhaseDouble>();
    std::shared_ptr<AutoModeTest::PlayModeDouble> playMode = std::make_shared<AutoModeTest::PlayModeDouble>();
    AppBattle::AutoMode::AutoStrategy autoStrategy{*bus, bus, phase, playMode};
    Rx::CompositeDisposable owner;
    int requests = 0;
    int strikes = 0;
};

TEST_F(AutoStrategyTest, StrikesOnceTheGaugeIsFullAndEmptiesIt) {
    ticks.OnNext(9.9f);
    EXPECT_EQ(requests, 0);

    ticks.OnNext(0.1f);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(strikes, 1);
    EXPECT_FLOAT_EQ(strategy->CurrentPoint(), 0.0f);

    // The emptied gauge charges again without asking.
    ticks.OnNext(5.0f);
    EXPECT_EQ(requests, 1);
}

TEST_F(AutoStrategyTest, AFullGaugeDuringAMarchFiresOnTheFirstTickAfterIt) {
    phase->marching = true;
    ticks.OnNext(10.0f);
    ticks.OnNext(1.0f);
    EXPECT_EQ(requests, 0);
    EXPECT_FLOAT_EQ(strategy->progress(), 1.0f);

    phase->marching = false;
    ticks.OnNext(1.0f / 60.0f);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(strikes, 1);
    EXPECT_FLOAT_EQ(strategy->CurrentPoint(), 0.0f);
}

TEST_F(AutoStrategyTest, TheSwitchHoldsAFullGaugeUntilTurnedOn) {
    playMode->AutoStrategy().Switch(false);
    ticks.OnNext(10.0f);
    ticks.OnNext(1.0f);
    EXPECT_EQ(requests, 0);

    playMode->AutoStrategy().Switch(true);
    EXPECT_EQ(requests, 0) << "switching on waits for the next progress";
    ticks.OnNext(1.0f / 60.0f);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(strikes, 1);
}

} // namespace
