/*
 * Builds the battle state that skill tests run against, from master rows up to registered
 * services. SetUp loads the rows first because the unit factories work from them, then loads the
 * scene, makes the stat sheets and registers updater, sheets and timer in a new locator. Time
 * moves in two separate ways: Step advances the engine clock and runs frames, while FakeUpdater's
 * Tick sends seconds straight to whatever listens to the battle updater. TearDown disposes the
 * locator and empties the tables again, since both are reached through shared registries.
 */
#pragma once
// A small battle for the skill tests: master rows of two allies and two enemies,
// their stat sheets in a unit data provider, a live battle locator in a loaded
// "Battle" scene, a hand-stepped BattleStartAnimationComplete updater and a
// 180-second stage timer on it.
//
// Ally 1: 10,000 HP, attack 1,000, melee, unit group 11, alignment 7.
// Ally 2: 1,000 HP, attack 500, ranged, unit group 12.
// Enemies (stage-enemy rows 1 and 2): 50001 (group 501) and 50002 (group 502).

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Locator/Locator.h"
#include "src/Battle/Engine/Skill/Effect.h"
#include "src/Battle/Engine/Time/BattleTimer.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Battle/Engine/UnitData/BattleEnemyData.h"
#include "src/Battle/Engine/UnitData/BattleUnitData.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"
#include "src/Battle/Engine/Units/IndividualUnitData.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/MasterModel/Skill/SkillTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Unit/UnitDataFactory.h"

#include "tests/support/LogCapture.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace SkillTests {

namespace Def = Quarn::Domain::Skill::Effect;

// Fills the master table of that name from a JSON array. The assertions need a void function and,
// when they fail, leave only this function, not the SetUp that called it.
inline void LoadRows(const char* table, const std::string& json) {
    App::IMasterTable* found = App::MasterTableRegistry::Find(table);
    ASSERT_NE(found, nullptr) << table;
    ASSERT_TRUE(found->LoadLocalData(json)) << table;
}

class FakeUpdater final : public AppBattle::IUpdater {
public:
    // Disposing both subjects cuts off subscribers that are still attached when the updater goes.
    ~FakeUpdater() override {
        update.Dispose();
        lateStep.Dispose();
    }
    Rx::Observable<float> OnUpdate() const override { return update; }
    Rx::Observable<float> OnLateStep() const override { return lateStep; }
    bool IsActive() const override { return true; }

    // Sends `count` separate steps, not one long one: Tick(0.5f, 4) gives four updates of 0.5 s, 2
    // s in all. It feeds OnUpdate only; a late step has to be sent through lateStep.
    void Tick(float seconds = 1.0f / 60.0f, int count = 1) const {
        for (int i = 0; i < count; ++i) update.OnNext(seconds);
    }

    Rx::Subject<float> update;
    Rx::Subject<float> lateStep;
};

// The two maps use different keys: allies go by unit id, enemies by stage-enemy row. GetEnemy(1)
// finds the sheet of 50001, whereas GetEnemy(50001) finds nothing.
class TwoSides final : public AppBattle::IUnitDataProvider {
public:
    std::shared_ptr<AppBattle::IBattleUnitData> GetAlly(std::int32_t unitId) const override {
        return Find(allies, unitId);
    }
    std::shared_ptr<AppBattle::IBattleUnitData> GetEnemy(std::int32_t id) const override { return Find(enemies, id); }
    const AppBattle::SheetMap& Allies() const override { return allies; }
    const AppBattle::SheetMap& Enemies() const override { return enemies; }
    std::shared_ptr<AppBattle::IBattleUnitData> Supporter() const override { return nullptr; }

    // Public, and handed out by reference, so a test can add or replace sheets after SetUp and the
    // provider shows the change.
    AppBattle::SheetMap allies;
    AppBattle::SheetMap enemies;

private:
    static std::shared_ptr<AppBattle::IBattleUnitData> Find(const AppBattle::SheetMap& map, std::int32_t key) {
        // Uses find because an unknown key must give null and leave the map as it was.
        const auto found = map.find(key);
        return found == map.end() ? nullptr : found->second;
    }
};

class SkillBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables are shared by the whole process, so rows left by another test are dropped
        // before this battle's rows go in.
        for (const auto& entry : App::MasterTableRegistry::Entries()) entry.Instance().DeleteData();
        LoadRows("Units", R"([
            {"Id": 1, "UnitId": 1, "Name": "A", "InitialRarity": 1, "UnitGroupId": 11, "AlignmentGroupId": 31,
             "ImageName": "1", "IsShow": 1},
            {"Id": 2, "UnitId": 2, "Name": "B", "InitialRarity": 1, "UnitGroupId": 12, "ImageName": "2", "IsShow": 1}
        ])");
        LoadRows("UnitRarityStatuses", R"([
            {"Id": 1, "UnitId": 1, "Rarity": 1, "Cost": 3, "MaxHp": 10000, "Attack": 1000, "KnockBackResist": 10,
             "AttackRangeType": 1},
            {"Id": 2, "UnitId": 2, "Rarity": 1, "Cost": 3, "MaxHp": 1000, "Attack": 500, "KnockBackResist": 10,
             "AttackRangeType": 2}
        ])");
        LoadRows("Alignments", R"([{"AlignmentId": 7, "Name": "弓兵"}])");
        // Links unit 1 to its alignment: its AlignmentGroupId 31 leads here to AlignmentId 7. Unit
        // 2 names no group and so has no alignment from these rows.
        LoadRows("AlignmentGroups", R"([{"AlignmentGroupId": 31, "AlignmentId": 7}])");
        LoadRows("UnitEnemies", R"([
            {"Id": 1, "UnitId": 50001, "UnitGroupId": 501, "Name": "E1", "MaxHp": 500, "Attack": 40,
             "AttackRangeType": 1, "ImageName": "50001"},
            {"Id": 2, "UnitId": 50002, "UnitGroupId": 502, "Name": "E2", "MaxHp": 500, "Attack": 40,
             "AttackRangeType": 2, "ImageName": "50002"}
        ])");
        std::string effects = "[";
        for (int id = 1; id <= 18; ++id) {
            // The comma comes before every entry but the first, which keeps the array valid JSON.
            // For id 2 the text is {"Id": 2, "EffectId": 2, "Name": "effect 2", "ImageName":
            // "status_2"} after a comma.
            effects += (id > 1 ? "," : "") + std::string(R"({"Id": )") + std::to_string(id) + R"(, "EffectId": )" +
                       std::to_string(id) + R"(, "Name": "effect )" + std::to_string(id) +
                       R"(", "ImageName": "status_)" + std::to_string(id) + "\"}";
        }
        LoadRows("Effects", effects + "]");

        // Scene registrations outlast a single test, so the scene is registered only if no earlier
        // test did it. Its builder is empty: the battle's objects come from this fixture.
        if (!Engine::SceneManager::IsRegistered("Battle")) {
            Engine::SceneManager::RegisterScene("Battle", [](Engine::Scene) {});
        }
        auto operation = Engine::SceneManager::LoadSceneAsync("Battle");
        // Loading is asynchronous and finishes only as frames run; five are allowed before the
        // test fails.
        for (int frame = 0; frame < 5 && !operation->IsDone(); ++frame) Step(1.0 / 60);
        ASSERT_TRUE(operation->IsDone());

        for (const int unitId : {1, 2}) {
            sides->allies.emplace(unitId, Ally(unitId));
        }
        int stageEnemyId = 1;
        for (const int enemyId : {50001, 50002}) {
            // The key is the counter 1, 2, while the master row is looked up by the enemy id 50001
            // or 50002.
            sides->enemies.emplace(stageEnemyId++, std::make_shared<AppBattle::BattleEnemyData>(
                                                       Quarn::Domain::Chara::UnitDataFactory::GetEnemyUnit(
                                                           Quarn::Domain::MasterModel::UnitEnemies::Get(enemyId), 1),
                                                       AppBattle::BattleEnemyData::EnemyParameter{}));
        }
        locator = ServiceLocator::Create<AppBattle::Locator>();
        // Called from SetUp, not from a constructor, so that a derived fixture's override takes
        // effect. The timer is built on the same updater, and so follows the override too.
        updater = MakeUpdater();
        locator->Register<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStartAnimationComplete, updater);
        locator->Register<AppBattle::IUnitDataProvider>(sides);
        timer = std::make_shared<AppBattle::BattleTimer>(*updater, 180.0f);
        locator->Register<AppBattle::IBattleTimer>(timer);
    }

    void TearDown() override {
        // TearDown also runs after a fatal failure in SetUp, when the locator may not have been
        // made yet.
        if (locator) locator->Dispose();
        ServiceLocator::ServiceLocatorProvider::UnRegister<ServiceLocator::IServiceLocator>();
        // The hand-off is a singleton, so a speed set by one test would otherwise carry over into
        // the next.
        BattleDataController::Instance().SetGameSpeed(1.0f);
        for (const auto& entry : App::MasterTableRegistry::Entries()) entry.Instance().DeleteData();
    }

    // The hand-stepped updater by default.
    virtual std::shared_ptr<AppBattle::IUpdater> MakeUpdater() { return fake; }

    // The clock moves before the runtime ticks, so each frame sees its own time. Step(0.5, 4) runs
    // four frames over 2 s; it does not send anything through the fake updater.
    void Step(double seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(seconds);
            runtime.Tick();
        }
    }

    static std::shared_ptr<AppBattle::BattleUnitData> Ally(int unitId) {
        return std::make_shared<AppBattle::BattleUnitData>(
            Quarn::Domain::Chara::UnitDataFactory::GetUnit(unitId, 1, 1, 1, false));
    }

    // A unit state over a fresh sheet of the ally.
    static std::shared_ptr<AppBattle::IndividualUnitData> Unit(int unitId) {
        // The sheet is not the one in `sides`, so changing this unit's sheet leaves the provider's
        // ally of the same id alone.
        return std::make_shared<AppBattle::IndividualUnitData>(Ally(unitId));
    }

    // An effect definition at level 1.
    static Def::Effect Definition(Def::EffectType type, int value,
                                  Def::ConditionType condition = Def::ConditionType::None, int conditionValue = 0,
                                  Def::EndType end = Def::EndType::None, int endValue = 0) {
        // The row is filled in by hand and never enters a master table. The effect type's number
        // serves as the effect id, and the defaults give an effect with no condition and no end.
        Quarn::Domain::MasterModel::EffectGroupsData row;
        row.EffectId = static_cast<int>(type);
        row.EffectValue = value;
        row.EffectConditionType = static_cast<int>(condition);
        row.EffectConditionValue = conditionValue;
        row.EffectEndType = static_cast<int>(end);
        row.EffectEndValue = endValue;
        return Def::Effect(row, 1, row.EffectId);
    }

    Engine::ManualClock clock;
    // Takes the clock, which therefore has to be declared before it.
    Engine::Runtime runtime{clock};
    TestSupport::LogCapture log;
    // Kept under its concrete type so that tests can call Tick; `updater` below is the one in use,
    // the same object unless MakeUpdater is overridden.
    std::shared_ptr<FakeUpdater> fake = std::make_shared<FakeUpdater>();
    std::shared_ptr<TwoSides> sides = std::make_shared<TwoSides>();
    std::shared_ptr<AppBattle::Locator> locator;
    std::shared_ptr<AppBattle::IUpdater> updater;
    std::shared_ptr<AppBattle::BattleTimer> timer;
};

} // namespace SkillTests
