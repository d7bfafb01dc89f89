/*
 * Starts a battle from enemy rows given by the test and records what the real spawner makes of
 * them. Rows are built first, then StartRows hands them over with the stage, loads the scene,
 * initialises the manager and hangs listeners on the updater, the lane and the spawner. Those
 * listeners fill the spawn list, the battle time and the failure count, which a test reads after
 * stepping frames. The stage has to be set before the scene is loaded.
 */
#pragma once
// The lane with the battle's own enemy spawner over stage rows of our choosing,
// and the battle time (the sum of the battle-time updater's frames) at which
// each enemy came.

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Battle/Engine/Units/EnemySpawner.h"
#include "src/Battle/Presentation/Model/BattleEnemy.h"
#include "tests/src/Battle/Engine/Units/LaneFixture.h"

#include "engine/core/SceneManager.h"

#include <memory>
#include <vector>

namespace LaneTest {

class SpawnLaneFixture : public LaneFixture {
protected:
    using Enemy = Quarn::Domain::Battle::Model::BattleEnemy;
    using Condition = Quarn::Domain::MasterModel::SpawnConditionType;

    struct Spawn {
        // A handle does not keep the unit alive: it reads as empty once the unit's object is gone,
        // while the time beside it stays valid.
        UnitHandle unit;
        double time;
    };

    // The defaults describe a row of wave 1 whose first condition names no other enemy, so a test
    // spells out just the values it is about.
    static std::shared_ptr<Enemy> Row(int id, int enemyId, Condition first, int firstValue, int wait, int limit,
                                      int wave = 1, int firstEnemyId = 0) {
        auto row = std::make_shared<Enemy>();
        row->SetId(id);
        row->SetEnemyId(enemyId);
        row->SetSpawnWave(wave);
        row->SetSpawnFirstCondition(first);
        row->SetSpawnFirstConditionValue(firstValue);
        row->SetSpawnFirstConditionEnemyId(firstEnemyId);
        row->SetSpawnWaitTime(wait);
        row->SetSpawnLimit(limit);
        return row;
    }

    // The battle over `rows`, to the battle proper unless told otherwise.
    void StartRows(
        const std::vector<std::shared_ptr<Enemy>>& rows,
        Quarn::Domain::MasterModel::VictoryCondition condition = Quarn::Domain::MasterModel::VictoryCondition::TimeOver,
        int maxWave = 1, bool toBattleProper = true, std::shared_ptr<TestSupport::QuestDouble> eventStage = nullptr) {
        const auto stage = TestSupport::MakeStage(maxWave, condition, 1, 100000);
        BattleDataController::StageEnemyList enemies(rows.begin(), rows.end());
        // A quest double of type None is passed as a null quest, so a battle without a quest needs
        // no double of its own.
        BattleDataController::Instance().SetStage(
            stage, enemies, quest->type == TestSupport::QuestDouble::Type::None ? nullptr : quest, eventStage);
        Engine::SceneManager::LoadScene("Battle");
        Step();
        manager = Engine::Object::FindObjectOfType<AppBattle::BattleSceneManager>();
        // A failed ASSERT leaves this function but not the test that called it, so the spawner and
        // the bus may still be unset when the test goes on.
        ASSERT_TRUE(manager);
        manager->StartCoroutine(manager->Initialize());
        Step();
        ASSERT_NE(Lane(), nullptr);
        // The lane hands out its spawner under a more general type. The cast gives null for
        // another spawner, which the next check catches before OnSpawnFailed is used.
        spawner = std::dynamic_pointer_cast<AppBattle::Units::EnemySpawner>(Lane()->EnemySpawner());
        ASSERT_TRUE(spawner);
        bus = BattleLocator()->Resolve<AppBattle::IEventBus>();
        observer = BattleLocator()->Resolve<AppBattle::IEventObserver>();
        // After the spawner's own listener: a spawn is stamped with the time
        // before its frame.
        BattleLocator()
            ->Resolve<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStartAnimationComplete)
            ->OnUpdate()
            .Subscribe([this](float dt) { battleTime += dt; })
            .AddTo(m_Subscriptions);
        Lane()
            ->OnSpawned()
            .Subscribe([this](const UnitHandle& unit) {
                // Allies come through the same announcement and are left out, so positions in the
                // list count enemies alone.
                if (unit->unitData()->IsEnemy()) spawns.push_back({unit, battleTime});
            })
            .AddTo(m_Subscriptions);
        spawner->OnSpawnFailed().Subscribe([this](Rx::Unit) { ++failures; }).AddTo(m_Subscriptions);
        // The listeners are in place before this, so spawns from the first frame of the battle
        // proper are recorded. With false a test can look at the time before it and go on by
        // itself.
        if (toBattleProper) ToBattleProper();
    }

    // Battle seconds in frames of 1/60 s.
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    std::shared_ptr<AppBattle::Units::EnemySpawner> spawner;
    std::vector<Spawn> spawns;
    // StartRows does not reset the time, the spawn list or the failure count, so they hold for one
    // start per fixture.
    double battleTime = 0.0;
    int failures = 0;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace LaneTest
