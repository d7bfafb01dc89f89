// The automatic deploy on the lane: one decision per frame over slots of a
// chosen team, the battle's own pool and the living allies, as a table of
// situations; and the installer's auto deploy and auto strategy at work.

#include "src/Battle/Engine/AutoMode/AutoSortie.h"
#include "src/Battle/Engine/AutoMode/IAutoSortie.h"
#include "src/Battle/Engine/AutoMode/IAutoStrategy.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/PlayMode/IPlayMode.h"
#include "src/Battle/Engine/SortieCost/ISortieCost.h"
#include "src/Battle/Engine/SortieCost/ITutorialSortieCost.h"
#include "src/Battle/Engine/Strategy/ITutorialStrategy.h"
#include "src/Battle/Engine/Team/ITeam.h"
#include "src/Battle/Engine/Team/TeamUnit.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"
#include "src/Battle/Engine/Units/UnitManager.h"
#include "tests/src/Battle/Engine/AutoMode/AutoModeDoubles.h"
#include "tests/src/Battle/Engine/Units/LaneFixture.h"
#include "tests/support/BattleQuestDoubles.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Quarn::Domain::Units::Affiliation;
using UnitHandle = Engine::Handle<AppBattle::Units::UnitBase>;

// Slots of the units the test names, in its order, over the battle's services.
class TeamDouble final : public AppBattle::Units::ITeam {
public:
    const SlotList& Slots() const override { return slots; }
    SlotList slots;
};

// Units with sortie costs 20 (1001), 10 (1002) and 10 (1003); reinforce steps
// are the cost × 1, 1.5, 3 and 6, a heal the cost × 4.2 (1002: 10, 15, 30, 60
// and 42), and at the top level (5) a unit's sortie cost is its last step × 1.2
// (1001: 144). The pool: level 1 holds 144, level 2 costs 60.
class AutoSortieTest : public LaneTest::LaneFixture {
protected:
    AutoSortieTest() {
        Load("UnitRarityStatuses", R"([
            {"Id": 1, "UnitId": 1001, "Rarity": 5, "Cost": 20, "WalkSpeed": 60, "MaxHp": 1000, "Attack": 10,
             "KnockBackResist": 1000000, "KnockBackDistance": 300, "KnockBackHeight": 100, "AttackRangeType": 1},
            {"Id": 2, "UnitId": 1002, "Rarity": 4, "Cost": 10, "WalkSpeed": 60, "MaxHp": 1000, "Attack": 10,
             "KnockBackResist": 1000000, "KnockBackDistance": 300, "KnockBackHeight": 100, "AttackRangeType": 1},
            {"Id": 3, "UnitId": 1003, "Rarity": 3, "Cost": 10, "WalkSpeed": 60, "MaxHp": 1000, "Attack": 10,
             "KnockBackResist": 1000000, "KnockBackDistance": 300, "KnockBackHeight": 100, "AttackRangeType": 1}
        ])");
        Load("BattleBases", R"([{"Level":1,"ChargePoint":10,"MaxPoint":144,"CostPoint":0},
                                {"Level":2,"ChargePoint":15,"MaxPoint":200,"CostPoint":60}])");
        Load("BattleBaseChargePointRates", R"([{"Level":0,"ChargePointRate":10000}])");
        Load("BattleBaseMaxPointRates", R"([{"Level":0,"MaxPointRate":10000}])");
        std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>> cells;
        for (int unitId : {1001, 1002, 1003}) {
            const auto row = Quarn::Domain::MasterModel::Units::Get(unitId);
            cells.push_back(std::make_shared<TestSupport::FakeUnitCell>(
                Quarn::Domain::Chara::UnitDataFactory::GetUnit(unitId, 1, row->InitialRarity, 1, false)));
        }
        while (cells.size() < 6) cells.push_back(std::make_shared<TestSupport::FakeUnitCell>(nullptr));
        BattleDataController::Instance().SetTeam(std::make_shared<TestSupport::FakeTeamDeck>(cells));
    }
    ~AutoSortieTest() override {
        BattleDataController::Instance().SetTeam(nullptr);
        for (const char* table : {"BattleBases", "BattleBaseChargePointRates", "BattleBaseMaxPointRates"}) {
            App::MasterTableRegistry::Find(table)->DeleteData();
        }
    }

    // The lane in the battle proper, a team of `unitIds` by slot and the auto
    // deploy over it on its own frames.
    void Start(const std::vector<int>& unitIds) {
        StartLane();
        pool = BattleLocator()->Resolve<AppBattle::ISortieCost>(Affiliation::Ally);
        team = std::make_shared<TeamDouble>();
        for (int unitId : unitIds) {
            team->slots.push_back(std::make_shared<AppBattle::Units::TeamUnit>(
                Affiliation::Ally, Sheet(unitId), static_cast<std::int32_t>(team->slots.size()) + 1));
        }
        Step(2); // the slots find the living registry
        autoSortie = std::make_unique<AppBattle::AutoMode::AutoSortie>(ticks, playMode, team, pool);
        Lane()->OnSpawned().Subscribe([this](const UnitHandle& unit) { deployed.push_back(unit); }).AddTo(owner);
    }

    std::shared_ptr<AppBattle::IBattleUnitData> Sheet(int unitId) const {
        return BattleLocator()->Resolve<AppBattle::IUnitDataProvider>()->GetAlly(unitId);
    }
    UnitHandle Put(int unitId) {
        UnitHandle unit;
        EXPECT_TRUE(Lane()->AllySpawner()->TrySpawn(Sheet(unitId), unit)) << unitId;
        Hold(unit);
        return unit;
    }
    void SetPoints(int points) {
        BattleLocator()->Resolve<AppBattle::ITutorialSortieCost>(Affiliation::Ally)->ForceSetCost(points, false);
    }
    void Tick() { ticks.OnNext(1.0f / 60.0f); }

    std::shared_ptr<AppBattle::ISortieCost> pool;
    std::shared_ptr<TeamDouble> team;
    Rx::Subject<float> ticks;
    std::shared_ptr<AutoModeTest::PlayModeDouble> playMode = std::make_shared<AutoModeTest::PlayModeDouble>();
    std::unique_ptr<AppBattle::AutoMode::AutoSortie> autoSortie;
    std::vector<UnitHandle> deployed;
    Rx::CompositeDisposable owner;
};

// One situation: the team by slot, the units put on the field, then the points
// of the frame's decision, and what that decision must do.
struct Situation {
    std::string name;
    std::vector<int> slots = {};
    std::vector<int> onField = {};
    // Units raised to the top reinforce level before the decision.
    std::vector<int> topLevel = {};
    // The HP of the first unit on the field, as a fraction of its maximum.
    float hpRate = 1.0f;
    // The units on the field die (their cool time restarts).
    bool allDie = false;
    int points = 0;
    // What the decision does: the unit deployed, reinforced or healed (0: none),
    // the points the pool took for it and the pool's level after it.
    int deploys = 0;
    int reinforces = 0;
    int heals = 0;
    int paid = 0;
    int level = 1;
};

class AutoSortieSituationTest : public AutoSortieTest, public ::testing::WithParamInterface<Situation> {};

TEST_P(AutoSortieSituationTest, TakesTheOneDecisionOfTheFrame) {
    const Situation& s = GetParam();
    Start(s.slots);
    std::vector<UnitHandle> field;
    for (int unitId : s.onField) field.push_back(Put(unitId));
    for (int unitId : s.topLevel) {
        while (!Sheet(unitId)->ReinforceLevel().IsMaxLevel()) ASSERT_TRUE(Sheet(unitId)->TryReinforce());
    }
    if (!field.empty()) {
        const auto& individual = field.front()->Individual();
        individual->SetHp(static_cast<std::int32_t>(static_cast<float>(individual->MaxHp()) * s.hpRate));
        if (s.hpRate == 0.5f) {
            ASSERT_EQ(individual->HpRate(), 0.5f) << "the fixture's HP must halve exactly";
        }
    }
    if (s.allDie) {
        for (const auto& unit : field) unit->ChangeUnitState(UnitState::STATE_DEAD);
        for (const auto& slot : team->slots) ASSERT_FALSE(slot->Sortie().IsReadyCoolTime());
    }
    std::vector<std::int32_t> levels;
    for (int unitId : s.slots) levels.push_back(Sheet(unitId)->ReinforceLevel().Level);
    int healed = 0;
    for (int unitId : s.slots) {
        Sheet(unitId)->OnHealed().Subscribe([&healed, unitId](Rx::Unit) { healed = unitId; }).AddTo(owner);
    }
    deployed.clear();
    SetPoints(s.points);

    Tick();

    ASSERT_EQ(deployed.size(), s.deploys ? 1u : 0u);
    if (s.deploys) {
        EXPECT_EQ(deployed.front()->unitData(), Sheet(s.deploys));
    }
    for (std::size_t i = 0; i < s.slots.size(); ++i) {
        const int unitId = s.slots[i];
        EXPECT_EQ(Sheet(unitId)->ReinforceLevel().Level, levels[i] + (unitId == s.reinforces ? 1 : 0)) << unitId;
    }
    EXPECT_EQ(healed, s.heals);
    EXPECT_EQ(pool->Points().costPoint(), s.points - s.paid);
    EXPECT_EQ(pool->Points().level(), s.level);

    // Switched off, the auto deploy decides nothing.
    playMode->AutoSortie().Switch(false);
    deployed.clear();
    SetPoints(s.points);
    Tick();
    EXPECT_TRUE(deployed.empty());
    EXPECT_EQ(pool->Points().costPoint(), s.points);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, AutoSortieSituationTest,
    ::testing::Values(
        // Deploying: strictly above the cheapest cost, ties to the lowest slot.
        Situation{.name = "PointsEqualToTheCheapestCostWait", .slots = {1001, 1002, 1003}, .points = 10},
        Situation{.name = "OneMoreDeploysTheLowestSlotOfTheCheapest",
                  .slots = {1001, 1003, 1002},
                  .points = 11,
                  .deploys = 1003,
                  .paid = 10},
        Situation{.name = "TheFieldFillsBeforeAnyReinforce",
                  .slots = {1002, 1001},
                  .onField = {1002},
                  .points = 21,
                  .deploys = 1001,
                  .paid = 20},
        // A cheapest cost at the limit (144) raises the pool when it can (60).
        Situation{.name = "CheapestAtTheLimitRaisesThePool",
                  .slots = {1001},
                  .topLevel = {1001},
                  .points = 200,
                  .paid = 60,
                  .level = 2},
        Situation{
            .name = "CheapestAtTheLimitWithoutALevelUpDoesNothing", .slots = {1001}, .topLevel = {1001}, .points = 59},
        // Reinforcing the cheapest step once every ready unit is on the field.
        Situation{.name = "AllOnTheFieldReinforceTheCheapestStepOfTheLowestSlot",
                  .slots = {1001, 1003, 1002},
                  .onField = {1001, 1002, 1003},
                  .points = 11,
                  .reinforces = 1003,
                  .paid = 10},
        Situation{.name = "PointsEqualToTheStepWait", .slots = {1001, 1002}, .onField = {1001, 1002}, .points = 10},
        // Healing at the top level, only below half.
        Situation{.name = "TopLevelAtExactlyHalfHpNoHeal",
                  .slots = {1002, 1001},
                  .onField = {1002, 1001},
                  .topLevel = {1002, 1001},
                  .hpRate = 0.5f,
                  .points = 99},
        Situation{.name = "TopLevelBelowHalfHpHealsTheMostDamaged",
                  .slots = {1001, 1002},
                  .onField = {1002, 1001},
                  .topLevel = {1002, 1001},
                  .hpRate = 0.499f,
                  .points = 99,
                  .heals = 1002,
                  .paid = 42},
        Situation{.name = "TopLevelHealCostEqualToThePointsWaits",
                  .slots = {1002},
                  .onField = {1002},
                  .topLevel = {1002},
                  .hpRate = 0.1f,
                  .points = 42},
        // Every slot cooling down: the pool rises whenever it can.
        Situation{.name = "AllCoolingRaisesThePool",
                  .slots = {1001, 1002},
                  .onField = {1001, 1002},
                  .allDie = true,
                  .points = 60,
                  .paid = 60,
                  .level = 2},
        Situation{.name = "AllCoolingBelowTheLevelUpCostDoesNothing",
                  .slots = {1001, 1002},
                  .onField = {1001, 1002},
                  .allDie = true,
                  .points = 59}),
    [](const ::testing::TestParamInfo<Situation>& info) { return info.param.name; });

// Each frame's decision sees only that frame's ready slots: once the units on
// the field fall and every slot cools down, the next frame raises the pool
// instead of picking a slot that was ready a frame before.
TEST_F(AutoSortieTest, EachFrameDecidesOverTheSlotsReadyThen) {
    Start({1001, 1002});
    const std::vector<UnitHandle> field = {Put(1001), Put(1002)};
    SetPoints(11);
    Tick();
    EXPECT_EQ(pool->Points().costPoint(), 1) << "the first frame reinforces";

    for (const auto& unit : field) unit->ChangeUnitState(UnitState::STATE_DEAD);
    deployed.clear();
    SetPoints(60);
    Tick();
    EXPECT_TRUE(deployed.empty());
    EXPECT_EQ(pool->Points().level(), 2);
    EXPECT_EQ(pool->Points().costPoint(), 0);
}

// What the field holds is kept between frames: a change to the unit that holds
// a slot's sheet, with the registry's list of handles as it was, shows in the
// next frame's decision, and a new order of the same units changes nothing.
enum class FieldChange { SheetReplaced, UnitDestroyed, ListReordered };

class AutoSortieFieldTest : public AutoSortieTest, public ::testing::WithParamInterface<FieldChange> {};

TEST_P(AutoSortieFieldTest, TheNextFrameSeesWhatTheFieldHoldsThen) {
    Start({1002, 1001});
    const std::vector<UnitHandle> field = {Put(1002), Put(1001)};
    SetPoints(5);
    Tick();
    EXPECT_EQ(pool->Points().costPoint(), 5) << "both on the field: the frame waits for a reinforce step of 10";

    auto& listed = const_cast<AppBattle::Units::UnitManager::UnitList&>(Lane()->Allies());
    switch (GetParam()) {
    case FieldChange::SheetReplaced:
        field[1]->SetData(Sheet(1003), field[1]->Individual());
        break;
    case FieldChange::UnitDestroyed:
        Engine::Object::DestroyImmediate(field[1]->gameObject());
        break;
    case FieldChange::ListReordered:
        std::swap(listed[0], listed[1]);
        break;
    }
    deployed.clear();
    SetPoints(21);
    Tick();

    if (GetParam() == FieldChange::ListReordered) {
        EXPECT_TRUE(deployed.empty());
        EXPECT_EQ(Sheet(1002)->ReinforceLevel().Level, 2) << "the cheapest step, 1002's 10, is bought";
        EXPECT_EQ(pool->Points().costPoint(), 11);
    } else {
        ASSERT_EQ(deployed.size(), 1u) << "1001's slot is off the field and deploys for 20";
        EXPECT_EQ(deployed.front()->unitData(), Sheet(1001));
        EXPECT_EQ(Sheet(1002)->ReinforceLevel().Level, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, AutoSortieFieldTest,
                         ::testing::Values(FieldChange::SheetReplaced, FieldChange::UnitDestroyed,
                                           FieldChange::ListReordered),
                         [](const ::testing::TestParamInfo<FieldChange>& info) {
                             switch (info.param) {
                             case FieldChange::SheetReplaced:
                                 return std::string("SheetReplaced");
                             case FieldChange::UnitDestroyed:
                                 return std::string("UnitDestroyed");
                             case FieldChange::ListReordered:
                                 return std::string("ListReordered");
                             }
                             return std::string();
                         });

// The installer's auto deploy and auto strategy, on the battle's own frames.
using InstalledAutoModeTest = AutoSortieTest;

TEST_F(InstalledAutoModeTest, TheInstallersAutoPlayersDeployAndStrikeOnceSwitchedOn) {
    StartLane();
    const auto locator = BattleLocator();
    EXPECT_NE(locator->Resolve<AppBattle::AutoMode::IAutoSortie>(), nullptr);
    EXPECT_NE(locator->Resolve<AppBattle::AutoMode::IAutoStrategy>(), nullptr);
    const auto playMode = locator->Resolve<AppBattle::PlayMode::IPlayMode>();
    std::vector<UnitHandle> spawned;
    Lane()->OnSpawned().Subscribe([&](const UnitHandle& unit) { spawned.push_back(unit); }).AddTo(owner);
    int strikes = 0;
    bus->OnActivateStrategy().Subscribe([&](Rx::Unit) { ++strikes; }).AddTo(owner);
    locator->Resolve<AppBattle::ITutorialStrategy>()->ForceFullCharge();

    Step(3);
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(strikes, 0);

    // The full pool deploys the cheapest first, on equal costs the lower slot.
    playMode->AutoSortie().Switch(true);
    playMode->AutoStrategy().Switch(true);
    Step();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]->unitData(), Sheet(1002));
    EXPECT_EQ(strikes, 1);
    Step();
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[1]->unitData(), Sheet(1003));
    Step();
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_EQ(spawned[2]->unitData(), Sheet(1001));
}

} // namespace
