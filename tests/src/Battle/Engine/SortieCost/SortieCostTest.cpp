// Sortie-point pools: the level numbers with the training rates, the charge's
// one-tick lag and carry, level-ups, the tutorial's setting, and in a battle
// scene the full start, deploy, reinforce and heal costs and enemy drops.

#include "src/Battle/Engine/SortieCost/SortieCost.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/SortieCost/ISortieCost.h"
#include "src/Battle/Engine/SortieCost/ITutorialSortieCost.h"
#include "src/Battle/Engine/UnitData/BattleEnemyData.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/MasterModel/Battle/BattleBaseTables.h"
#include "src/Data/User/BattleBase/BattleBaseTables.h"
#include "tests/src/Battle/Engine/Units/LaneFixture.h"
#include "tests/support/BattleQuestDoubles.h"
#include "tests/support/LogCapture.h"

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

namespace {

using AppBattle::SortieCost;
using AppBattle::SortieCostPoints;
using Quarn::Domain::Units::Affiliation;
using Row = SortieCostPoints::LevelRow;

// Checks sortie points first by hand and then in a battle. The early tests build SortieCostPoints
// and a bare SortieCost, feed it seconds through a Subject and watch what it publishes; the later
// ones resolve each side's pool from the locator while spawns, deaths, reinforcing and healing
// move the balance. A row holds level, charge per second, limit and cost, and the cost belongs to
// the level being reached: leaving level 1 costs the 60 of row 2. Rates are in ten-thousandths, so
// 10,000 leaves a number as it is.
const std::vector<Row> kThreeLevels = {{1, 10, 100, 0}, {2, 15, 150, 60}, {3, 20, 200, 120}};

// The default rates multiply by one, so a test that passes only rows sees their plain numbers.
std::shared_ptr<SortieCostPoints> Points(std::vector<Row> rows, float chargeRate = 10000.0f,
                                         float limitRate = 10000.0f) {
    return std::make_shared<SortieCostPoints>(std::move(rows), PartRate(PartRate::Part::TenThousand, chargeRate),
                                              PartRate(PartRate::Part::TenThousand, limitRate));
}

// A pool outside a battle scene, charged by hand.
class PoolTest : public ::testing::Test {
protected:
    // The pool's only source of time is the fixture's subject, so nothing is charged until a test
    // calls ticks.OnNext. Each OnUpdate adds one to updates, which lets the tests tell a silent
    // change from a published one.
    std::unique_ptr<SortieCost> Pool(std::shared_ptr<SortieCostPoints> points) {
        auto pool = std::make_unique<SortieCost>(Affiliation::Ally, ticks, AppBattle::SheetMap{}, std::move(points));
        pool->OnUpdate().Subscribe([this](const AppBattle::SortieCostPointsPtr&) { ++updates; }).AddTo(owner);
        return pool;
    }

    TestSupport::LogCapture log;
    Engine::ManualClock clock;
    // Built on the clock, which therefore has to be declared before it.
    Engine::Runtime runtime{clock};
    Rx::Subject<float> ticks;
    Rx::CompositeDisposable owner;
    int updates = 0;
};

TEST(SortieCostPoints, LevelNumbersFromTheRowsAndRates) {
    struct Case {
        std::vector<Row> rows;
        float rate;
        int maxLevel, charge, limit, levelUpCost;
    };
    const std::vector<Case> cases = {
        {kThreeLevels, 10000.0f, 3, 10, 100, 60},
        // Rows in any order are taken by level.
        {{{3, 20, 200, 120}, {1, 10, 100, 0}, {2, 15, 150, 60}}, 10000.0f, 3, 10, 100, 60},
        // 7.5 and 148.5 round to the even neighbour.
        {{{1, 5, 99, 0}}, 15000.0f, 1, 8, 148, 0},
        // A single row: nothing to buy.
        {{{1, 10, 100, 50}}, 10000.0f, 1, 10, 100, 0},
        {{}, 10000.0f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The one rate scales both charge and limit: with 15,000 parts a charge of 5 becomes 7.5
        // and then 8, and a limit of 99 becomes 148.5 and then 148.
        const auto points = Points(c.rows, c.rate, c.rate);
        EXPECT_EQ(points->MaxLevel(), c.maxLevel);
        // The level starts at 1 even without rows, where MaxLevel is 0; charge, limit and cost are
        // then 0 and nothing throws.
        EXPECT_EQ(points->level(), 1);
        // Points start empty; filling them is left to the pool's owner, as ForceToMaxCostPoint
        // does below.
        EXPECT_EQ(points->costPoint(), 0);
        EXPECT_EQ(points->ChargePoint(), c.charge);
        EXPECT_EQ(points->limit(), c.limit);
        EXPECT_EQ(points->LevelUpCost(), c.levelUpCost);
    }
}

TEST_F(PoolTest, LevelsUpThroughTheRowsAndNoFurther) {
    const auto pool = Pool(Points(kThreeLevels));
    // Fills the balance to the limit of 100 without publishing an update.
    pool->ForceToMaxCostPoint();
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(pool->Points().costPoint(), 100);
    std::vector<int> levelUps;
    pool->OnLevelUp()
        .Subscribe([&](const AppBattle::SortieCostPointsPtr& points) { levelUps.push_back(points->level()); })
        .AddTo(owner);

    ASSERT_TRUE(pool->CanLevelUp());
    pool->LevelUp();
    // Bound once and read to the end of the test: a level-up changes the pool's points in place
    // and does not swap the object.
    const auto& points = pool->Points();
    EXPECT_EQ(points.costPoint(), 40);
    EXPECT_EQ(points.level(), 2);
    EXPECT_EQ(points.ChargePoint(), 15);
    EXPECT_EQ(points.limit(), 150);
    EXPECT_EQ(points.LevelUpCost(), 120);
    EXPECT_EQ(updates, 0); // a level-up publishes only on OnLevelUp

    // 40 points are left and the next level costs 120. Calling LevelUp all the same logs an error
    // and changes neither balance nor level.
    EXPECT_FALSE(pool->CanLevelUp());
    pool->LevelUp();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Couldn't level up."));
    EXPECT_EQ(points.costPoint(), 40);
    EXPECT_EQ(points.level(), 2);

    // Exactly the cost is enough: 120 - 120 leaves 0. The flag does no harm here, since 120 is
    // above the 40 held.
    pool->ForceSetCost(120, true);
    pool->LevelUp();
    EXPECT_EQ(points.level(), 3);
    EXPECT_EQ(points.costPoint(), 0);
    EXPECT_TRUE(points.IsMaxLevel());
    EXPECT_EQ(points.LevelUpCost(), 0);
    // At the top level LevelUpCost is 0, which must not read as affordable; no balance allows
    // another level.
    pool->ForceSetCost(500, true);
    EXPECT_FALSE(pool->CanLevelUp());
    // The refused attempt in between has published nothing.
    EXPECT_EQ(levelUps, (std::vector<int>{2, 3}));
}

TEST_F(PoolTest, ChargeLagsOneTickAndKeepsItsCarry) {
    const auto pool = Pool(Points(kThreeLevels)); // 10 a second up to 100
    const auto& points = pool->Points();
    // Below the limit, so that the charge is visible, and published once, which is where the count
    // of updates starts.
    pool->ForceSetCost(40, false);
    ASSERT_EQ(updates, 1);

    ticks.OnNext(0.25f); // gathers 2.5; adds what the previous ticks gathered: 0
    EXPECT_EQ(points.costPoint(), 40);
    ticks.OnNext(0.25f); // adds 2 of 2.5, keeps 0.5, gathers 2.5 more
    EXPECT_EQ(points.costPoint(), 42);
    ticks.OnNext(0.0f); // adds 3 of 3.0
    EXPECT_EQ(points.costPoint(), 45);
    // One from the setting and one from each of the three ticks, also the first, which added
    // nothing.
    EXPECT_EQ(updates, 4);

    // One long frame: the whole points stop at the limit.
    ticks.OnNext(100.0f);
    // The long tick only gathered 100 x 10 = 1,000 points. This one, of no length, adds them to
    // the 45 and cuts the sum at 100.
    ticks.OnNext(0.0f);
    EXPECT_EQ(points.costPoint(), 100);

    // Full: the carry stays as it is and every tick still publishes.
    pool->ForceSetCost(99, false);
    ticks.OnNext(0.25f); // gathers 2.5
    ticks.OnNext(0.15f); // adds 2, of which 1 is lost at the limit; carries 0.5 + 1.5
    EXPECT_EQ(points.costPoint(), 100);
    const int before = updates;
    // Three seconds would gather 30 points, but a full pool gathers none.
    for (int i = 0; i < 3; ++i) ticks.OnNext(1.0f);
    EXPECT_EQ(points.costPoint(), 100);
    EXPECT_EQ(updates, before + 3);
    pool->ForceSetCost(90, false);
    // 90 + 2 = 92: had the full seconds counted, the balance would be back at the limit.
    ticks.OnNext(0.0f); // the kept carry of 2.0
    EXPECT_EQ(points.costPoint(), 92);
}

TEST_F(PoolTest, TutorialSettingKeepsAHigherBalanceWithTheFlag) {
    const auto pool = Pool(Points(kThreeLevels));
    AppBattle::ITutorialSortieCost& tutorial = *pool;
    tutorial.ForceSetCost(70, true);
    EXPECT_EQ(pool->Points().costPoint(), 70);
    // With the flag a lower value is ignored, so 70 stays.
    tutorial.ForceSetCost(30, true);
    EXPECT_EQ(pool->Points().costPoint(), 70);
    tutorial.ForceSetCost(300, true); // no limit applies
    EXPECT_EQ(pool->Points().costPoint(), 300);
    // Without the flag the value is set as given, also downwards.
    tutorial.ForceSetCost(30, false);
    EXPECT_EQ(pool->Points().costPoint(), 30);
    // One update per call, including the one that left the balance at 70.
    EXPECT_EQ(updates, 4);
}

TEST_F(PoolTest, MissingTrainingRowsCountAsOneAndAreLogged) {
    namespace Master = Quarn::Domain::MasterModel;
    // The tables and the user's training levels are shared by the whole process, so the end of the
    // test empties them again.
    ASSERT_TRUE(App::MasterTableRegistry::Find("BattleBases")
                    ->LoadLocalData(R"([{"Level":1,"ChargePoint":5,"MaxPoint":99,"CostPoint":0}])"));
    ASSERT_TRUE(App::MasterTableRegistry::Find("BattleBaseChargePointRates")
                    ->LoadLocalData(R"([{"Level":1,"ChargePointRate":15000}])"));
    // Makes sure that this table has no rows, so the limit has no rate to find.
    Master::BattleBaseMaxPointRates::GetInstance().DeleteData();
    Quarn::Domain::User::BattleBase::Instance()->Update(std::any(Quarn::Api::Response::User::BattleBase{1, 4}));

    const auto points = SortieCost::LoadPoints();
    // The charge rate has its row: 5 x 1.5 = 7.5, rounded to 8. The limit falls back to a rate of
    // one and stays at 99.
    EXPECT_EQ(points->ChargePoint(), 8);
    EXPECT_EQ(points->limit(), 99);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "BattleBaseMaxPointRates"));

    Master::BattleBases::GetInstance().DeleteData();
    Master::BattleBaseChargePointRates::GetInstance().DeleteData();
    Quarn::Domain::User::BattleBase::Instance()->Update(std::any(Quarn::Api::Response::User::BattleBase{}));
}

// The pools of a battle on the lane.
class BattlePoolTest : public LaneTest::LaneFixture {
protected:
    // Loads the same three levels as kThreeLevels, with both rates at one, before any test starts
    // its lane.
    BattlePoolTest() {
        Load("BattleBases", R"([{"Level":1,"ChargePoint":10,"MaxPoint":100,"CostPoint":0},
                                {"Level":2,"ChargePoint":15,"MaxPoint":150,"CostPoint":60},
                                {"Level":3,"ChargePoint":20,"MaxPoint":200,"CostPoint":120}])");
        Load("BattleBaseChargePointRates", R"([{"Level":0,"ChargePointRate":10000}])");
        Load("BattleBaseMaxPointRates", R"([{"Level":0,"MaxPointRate":10000}])");
    }
    // The team and the tables outlive the fixture, so they are cleared here to keep them from
    // later tests.
    ~BattlePoolTest() override {
        BattleDataController::Instance().SetTeam(nullptr);
        for (const char* table : {"BattleBases", "BattleBaseChargePointRates", "BattleBaseMaxPointRates"}) {
            App::MasterTableRegistry::Find(table)->DeleteData();
        }
    }

    // The side is the key of the lookup: each side has a pool of its own.
    std::shared_ptr<AppBattle::ISortieCost> Pool(Affiliation side) const {
        return BattleLocator()->Resolve<AppBattle::ISortieCost>(side);
    }
};

TEST_F(BattlePoolTest, StartsFullChargesInBattleTimeAndPaysDeploys) {
    StartLane(Quarn::Domain::MasterModel::VictoryCondition::TimeOver, 1, false);
    const auto pool = Pool(Affiliation::Ally);
    // The tutorial's interface must lead to the very same pool. The cast brings both pointers to
    // one type so that they can be compared.
    EXPECT_EQ(std::dynamic_pointer_cast<AppBattle::ISortieCost>(
                  BattleLocator()->Resolve<AppBattle::ITutorialSortieCost>(Affiliation::Ally)),
              pool);
    EXPECT_NE(Pool(Affiliation::Enemy), pool);
    // A battle's pool starts at its limit, unlike the bare points, which start at 0.
    EXPECT_EQ(pool->Points().costPoint(), 100);
    EXPECT_EQ(pool->Points().limit(), 100);
    EXPECT_EQ(pool->Points().LevelUpCost(), 60);

    ToBattleProper();
    pool->LevelUp();
    ASSERT_EQ(pool->Points().costPoint(), 40);
    // Each step gathers 15 / 60 = 0.25. With the lag 59 steps count, 14.75 points, so the balance
    // is 54 or, by rounding of the sums, 55.
    Step(60); // one game second at 15 a second, one tick behind
    EXPECT_GE(pool->Points().costPoint(), 54);
    EXPECT_LE(pool->Points().costPoint(), 55);

    const int before = pool->Points().costPoint();
    const auto unit = SpawnAlly(1001);
    ASSERT_TRUE(unit);
    // No step runs between the two readings, so the difference is the deploy cost alone.
    EXPECT_EQ(pool->Points().costPoint(), before - unit->unitData()->SortieCost());
    // Without this a unit that costs nothing would pass the check above.
    EXPECT_GT(unit->unitData()->SortieCost(), 0);
    // The enemy pool pays for the enemies only.
    const int enemyBefore = Pool(Affiliation::Enemy)->Points().costPoint();
    const auto enemy = SpawnEnemy(50001);
    EXPECT_EQ(Pool(Affiliation::Enemy)->Points().costPoint(), enemyBefore - enemy->unitData()->SortieCost());
}

TEST_F(BattlePoolTest, EnemyDeathsRefillThePlayersPoolUpToTheLimit) {
    StartLane(Quarn::Domain::MasterModel::VictoryCondition::TimeOver, 1, true);
    const auto pool = Pool(Affiliation::Ally);
    auto& tutorial = *BattleLocator()->Resolve<AppBattle::ITutorialSortieCost>(Affiliation::Ally);
    // Makes the sheet of an enemy whose parameters are all zero but for the drop.
    const auto dropping = [](int dropCost) {
        AppBattle::BattleEnemyData::EnemyParameter param{};
        param.DropCost = dropCost;
        return std::make_shared<AppBattle::BattleEnemyData>(
            Quarn::Domain::Chara::UnitDataFactory::GetEnemyUnit(Quarn::Domain::MasterModel::UnitEnemies::Get(50001), 1),
            param);
    };
    tutorial.ForceSetCost(10, false);
    // The death is published by hand; no unit has to stand on the lane. 10 + 25 = 35.
    observer->DeadUnitSubject().OnNext(dropping(25));
    EXPECT_EQ(pool->Points().costPoint(), 35);
    // 35 + 500 is cut at the limit of 100.
    observer->DeadUnitSubject().OnNext(dropping(500));
    EXPECT_EQ(pool->Points().costPoint(), 100);
    // An ally's death drops nothing.
    tutorial.ForceSetCost(10, false);
    observer->DeadUnitSubject().OnNext(AllySheet(1001));
    EXPECT_EQ(pool->Points().costPoint(), 10);
    // Points the tutorial set above the limit are not cut back by a drop.
    tutorial.ForceSetCost(300, false);
    observer->DeadUnitSubject().OnNext(dropping(25));
    EXPECT_EQ(pool->Points().costPoint(), 300);

    // The enemy pool collects the drops of the units its own spawner made.
    const auto enemyPool = std::dynamic_pointer_cast<SortieCost>(Pool(Affiliation::Enemy));
    // The concrete class is needed for ForceSetCost, which sets the balance.
    ASSERT_TRUE(enemyPool);
    enemyPool->ForceSetCost(10, false);
    UnitHandle enemy;
    ASSERT_TRUE(enemySpawner->TrySpawn(dropping(25), enemy));
    // Read after the spawn has been paid for, so what follows shows the drop alone.
    const int afterSpawn = enemyPool->Points().costPoint();
    // This time a real unit dies and its death reaches the pool through the battle itself.
    enemy->ChangeUnitState(UnitState::STATE_DEAD);
    EXPECT_EQ(enemyPool->Points().costPoint(), afterSpawn + 25);
    EXPECT_EQ(pool->Points().costPoint(), 300);
}

TEST_F(BattlePoolTest, ReinforcingAndHealingATeamUnitCostTheirPoints) {
    // The team has to be set before the lane starts, so that unit 1001 is among the battle's
    // sheets.
    BattleDataController::Instance().SetTeam(TestSupport::SixCellDeck(
        std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>>{
            std::make_shared<TestSupport::FakeUnitCell>(
                Quarn::Domain::Chara::UnitDataFactory::GetUnit(1001, 1, 5, 1, false))}));
    StartLane(Quarn::Domain::MasterModel::VictoryCondition::TimeOver, 1, false);
    const auto pool = Pool(Affiliation::Ally);
    const auto sheet = BattleLocator()->Resolve<AppBattle::IUnitDataProvider>()->GetAlly(1001);
    ASSERT_TRUE(sheet);
    // No battle time is stepped from here on, so no charge mixes with the costs.
    int expected = pool->Points().costPoint();
    ASSERT_EQ(expected, 100);
    while (!sheet->ReinforceLevel().IsMaxLevel()) {
        // Read before the call, because a successful reinforcement moves on to the next level and
        // its cost.
        const int step = sheet->ReinforceLevel().LevelUpCost();
        ASSERT_TRUE(sheet->TryReinforce());
        expected -= step;
        EXPECT_EQ(pool->Points().costPoint(), expected);
    }
    EXPECT_FALSE(sheet->TryReinforce()); // at the top: nothing is paid
    EXPECT_EQ(pool->Points().costPoint(), expected);
    // Makes sure that the heal really costs something, or the last check would prove nothing.
    EXPECT_GT(sheet->HealCost(), 0);
    sheet->TryHeal();
    EXPECT_EQ(pool->Points().costPoint(), expected - sheet->HealCost());
}

} // namespace
