// The strategy attack: the gauge's charge per game second, strikes only with a
// full gauge and once per full gauge, the pinch boost, bad training rows, and
// on the lane the pause, the installer's registrations and the strike on the
// enemies present.

#include "src/Battle/Engine/Strategy/Strategy.h"
#include "src/Battle/Engine/Event/EventBus.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/MasterModel/Battle/BattleBaseTables.h"
#include "tests/src/Battle/Engine/Units/LaneFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using AppBattle::Strategy;

// A strategy on its own bus, its frame times sent by hand.
class StrategyTest : public ::testing::Test {
protected:
    // One bus fills both event parameters, so the request sent by Activate and the strike that
    // answers it travel on the same object. The bus subscriptions stay in owner until the fixture
    // goes, so a test that calls Make twice records later bus events twice.
    std::shared_ptr<Strategy> Make(float attack, float chargeTime) {
        auto strategy = std::make_shared<Strategy>(ticks, *bus, *bus, attack, chargeTime);
        bus->OnAttackStrategy()
            .Subscribe([this](const AppBattle::AttackablePtr& attacker) { strikes.push_back(attacker); })
            .AddTo(owner);
        bus->OnUpdateStrategyProgress().Subscribe([this](float p) { progress.push_back(p); }).AddTo(owner);
        strategy->OnPreAttack().Subscribe([this](Rx::Unit) { ++preAttacks; }).AddTo(owner);
        return strategy;
    }
    void Activate() { bus->ActivateStrategySubject().OnNext(Rx::Unit{}); }

    TestSupport::LogCapture log;
    std::shared_ptr<AppBattle::EventBus> bus = std::make_shared<AppBattle::EventBus>();
    Rx::Subject<float> ticks;
    Rx::CompositeDisposable owner;
    std::vector<AppBattle::AttackablePtr> strikes;
    std::vector<float> progress;
    int preAttacks = 0;
};

TEST_F(StrategyTest, ChargesByGameTimeAndStrikesOnlyWhenFull) {
    const auto strategy = Make(500.0f, 40.0f);
    // A full gauge is 10000 points, so 40 seconds give 10000 / 40 = 250 points per second.
    EXPECT_FLOAT_EQ(strategy->ChargePointForSecond(), 250.0f);
    EXPECT_EQ(strategy->AttackType(), Quarn::Domain::Usecase::AttackType::Strategy);
    EXPECT_FLOAT_EQ(strategy->AttackUpToMeleeRate().Normalized(), 1.0f);
    EXPECT_FLOAT_EQ(strategy->AttackUpToRangedRate().Normalized(), 1.0f);
    EXPECT_FLOAT_EQ(strategy->CriticalProbability().Normalized(), 0.0f);

    ticks.OnNext(1.0f);
    EXPECT_FLOAT_EQ(strategy->CurrentPoint(), 250.0f);
    ASSERT_EQ(progress.size(), 1u);
    // Progress is the filled share of the gauge: 250 / 10000 = 0.025.
    EXPECT_FLOAT_EQ(progress.back(), 0.025f);

    // Just short of full: the request is ignored and the charge goes on.
    ticks.OnNext(38.9996f);
    // 250 + 38.9996 * 250 = 9999.9, less than one point short of full. The lower bound makes sure
    // that the refusal below comes from that last fraction.
    ASSERT_LT(strategy->CurrentPoint(), 10000.0f);
    ASSERT_GT(strategy->CurrentPoint(), 9999.8f);
    Activate();
    EXPECT_TRUE(strikes.empty());
    EXPECT_EQ(preAttacks, 0);
    EXPECT_GT(strategy->CurrentPoint(), 9999.8f);

    // Full stays full and is published on every tick.
    ticks.OnNext(1.0f);
    ticks.OnNext(1.0f);
    EXPECT_FLOAT_EQ(strategy->CurrentPoint(), 10000.0f);
    // Four ticks so far and four publications, so the refused request published nothing.
    EXPECT_EQ(progress.size(), 4u);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);

    // Two requests in one frame strike once.
    Activate();
    Activate();
    ASSERT_EQ(strikes.size(), 1u);
    // The event carries the strategy itself and not a snapshot, so whoever holds the pointer reads
    // Attack() as it stands at the time of the call.
    EXPECT_EQ(strikes[0].get(), static_cast<Quarn::Domain::Usecase::IAttackable*>(strategy.get()));
    EXPECT_EQ(preAttacks, 1);
    // The first strike empties the gauge on the spot, without waiting for a tick. That is what
    // turns the second request of the frame away.
    EXPECT_FLOAT_EQ(strategy->CurrentPoint(), 0.0f);
    EXPECT_FLOAT_EQ(strategy->progress(), 0.0f);
}

TEST_F(StrategyTest, PinchRaisesTheAttackAlsoOfAGaugeChargedBefore) {
    const auto strategy = Make(500.0f, 10.0f);
    // A charge time of 10 seconds gives 1000 points per second, so this one tick fills the gauge
    // before the pinch arrives.
    ticks.OnNext(10.0f);
    EXPECT_FLOAT_EQ(strategy->Attack(), 500.0f);
    // The payload is null, so the boost has to follow from the event alone and must not read the
    // bastion.
    bus->PinchBastionSubject().OnNext(nullptr);
    Activate();
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_FLOAT_EQ(strikes[0]->Attack(), 500.0f * 1.15f);
    // The boost is never taken back.
    ticks.OnNext(10.0f);
    Activate();
    ASSERT_EQ(strikes.size(), 2u);
    // Still 575: the boost neither ends with the strike nor is multiplied in again, which would
    // give 661.25.
    EXPECT_FLOAT_EQ(strikes[1]->Attack(), 500.0f * 1.15f);
}

TEST_F(StrategyTest, TutorialFillsTheGaugeAtOnce) {
    const auto strategy = Make(500.0f, 40.0f);
    // No tick is sent. Filling by force must publish the progress itself and leave the gauge ready
    // to strike.
    strategy->ForceFullCharge();
    EXPECT_FLOAT_EQ(strategy->CurrentPoint(), 10000.0f);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_FLOAT_EQ(progress[0], 1.0f);
    Activate();
    EXPECT_EQ(strikes.size(), 1u);
}

TEST_F(StrategyTest, ChargeTimesOfZeroOrLessLeaveTheGaugeEmpty) {
    for (const float chargeTime : {0.0f, -5.0f}) {
        SCOPED_TRACE(chargeTime);
        // Both records are emptied on each pass, so the count of one error belongs to the strategy
        // built in this pass.
        log.Clear();
        progress.clear();
        const auto strategy = Make(500.0f, chargeTime);
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
        EXPECT_FLOAT_EQ(strategy->ChargePointForSecond(), 0.0f);
        ticks.OnNext(100.0f);
        EXPECT_FLOAT_EQ(strategy->CurrentPoint(), 0.0f);
        ASSERT_FALSE(progress.empty());
        // Dividing by the charge time would give an infinite rate for 0 and -2000 points per
        // second for -5. The published share must stay a real number, since a NaN would reach the
        // subscribers of the progress.
        EXPECT_FALSE(std::isnan(progress.back()));
        Activate();
        EXPECT_TRUE(strikes.empty());
    }
}

TEST_F(StrategyTest, MissingTrainingRowsAreLoggedAndLeaveZero) {
    namespace Master = Quarn::Domain::MasterModel;
    // The tables are singletons shared by the whole test process. They are emptied first so that
    // rows loaded elsewhere cannot supply the figures.
    Master::BattleStrategyAttack::GetInstance().DeleteData();
    Master::BattleStrategyCharge::GetInstance().DeleteData();
    // This constructor takes no figures and reads attack and charge time from the two tables,
    // unlike the one used by Make.
    const auto strategy = std::make_shared<Strategy>(ticks, *bus, *bus);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "BattleStrategyAttacks"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "BattleStrategyAttackCharges"));
    EXPECT_FLOAT_EQ(strategy->Attack(), 0.0f);
    EXPECT_FLOAT_EQ(strategy->ChargePointForSecond(), 0.0f);
    ticks.OnNext(1.0f);
    EXPECT_FLOAT_EQ(strategy->CurrentPoint(), 0.0f);
}

// The strategy the battle locator builds, on the lane.
class LaneStrategyTest : public LaneTest::LaneFixture {
protected:
    LaneStrategyTest() {
        // The rows must be in place before StartLane, because the strategy the locator hands out
        // gets its figures from them.
        Load("BattleStrategyAttacks", R"([{"Id":1,"Level":0,"Attack":500},{"Id":1,"Level":1,"Attack":900}])");
        Load("BattleStrategyAttackCharges", R"([{"Id":1,"Level":0,"ChargeTime":40}])");
    }
    ~LaneStrategyTest() override {
        for (const char* table : {"BattleStrategyAttacks", "BattleStrategyAttackCharges"}) {
            App::MasterTableRegistry::Find(table)->DeleteData();
        }
    }
    std::shared_ptr<AppBattle::IStrategy> Gauge() const { return BattleLocator()->Resolve<AppBattle::IStrategy>(); }
};

TEST_F(LaneStrategyTest, ChargesInTheBattleProperAndStandsStillWhilePaused) {
    StartLane(Quarn::Domain::MasterModel::VictoryCondition::TimeOver, 1, false);
    const auto strategy = Gauge();
    EXPECT_FLOAT_EQ(strategy->ChargePointForSecond(), 250.0f);
    // Both interfaces must lead to one object. With two, the tutorial would fill a gauge that the
    // player's request never strikes with.
    EXPECT_EQ(dynamic_cast<AppBattle::ITutorialStrategy*>(strategy.get()),
              BattleLocator()->Resolve<AppBattle::ITutorialStrategy>().get());
    EXPECT_FLOAT_EQ(strategy->CurrentPoint(), 0.0f);

    ToBattleProper();
    Step(60);
    // Sixty frames make one second and 250 points. The tolerance is the charge of one frame, about
    // 4.17 points, plus a little for rounding.
    EXPECT_NEAR(strategy->CurrentPoint(), 250.0f, 250.0f / 60.0f + 0.01f);

    observer->PauseSubject().OnNext(Rx::Unit{});
    const float paused = strategy->CurrentPoint();
    // Without the pause these 120 frames would add about 500 points.
    Step(120);
    EXPECT_FLOAT_EQ(strategy->CurrentPoint(), paused);
}

TEST_F(LaneStrategyTest, StrikeHitsTheEnemiesPresentOnly) {
    StartLane();
    const auto ally = SpawnAlly(1001);
    const auto first = SpawnEnemy(50001);
    const auto second = SpawnEnemy(50002);
    ASSERT_TRUE(ally && first && second);
    for (const auto& unit : {ally, first, second}) Hold(unit);
    const int allyHp = ally->Individual()->Hp();
    const int enemyHp = first->Individual()->Hp();

    // Filling by force spares the 40 seconds of charging and lets the strike happen before any
    // further frame is stepped.
    BattleLocator()->Resolve<AppBattle::ITutorialStrategy>()->ForceFullCharge();
    observer->ActivateStrategySubject().OnNext(Rx::Unit{});
    for (const auto& enemy : {first, second}) {
        EXPECT_EQ(enemy->Individual()->UnitState(), UnitState::STATE_KNOCK_BACK);
        EXPECT_LT(enemy->Individual()->Hp(), enemyHp);
    }
    EXPECT_EQ(ally->Individual()->Hp(), allyHp);
    EXPECT_NE(ally->Individual()->UnitState(), UnitState::STATE_KNOCK_BACK);

    // Spawned after the strike, from the same id as the first enemy. Full hit points show that the
    // strike took the units of its own moment and left nothing behind for later arrivals.
    const auto later = SpawnEnemy(50001);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->Individual()->Hp(), later->Individual()->MaxHp());
    EXPECT_NE(later->Individual()->UnitState(), UnitState::STATE_KNOCK_BACK);
}

} // namespace
