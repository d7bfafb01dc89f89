#pragma once
// The enemy waves' spawner. At each wave start it takes the stage's enemy rows
// of that wave, leaving out bosses whose HP earlier battles have already used
// up, and gives each row its spawn condition and the boss damage it carries. In
// every frame of the battle-time updater outside the march between waves it
// asks each row's condition in the stage's order and spawns the rows that are
// due while fewer than 50 enemies live; at the limit it reports OnSpawnFailed
// and asks no later row in that frame.
//
// A row whose enemy cannot be built (no stat sheet, or a model that does not
// load) still counts as spawned: its timer restarts and its count rises, but
// nothing is reported, so the wave can still be cleared.
//
// Built by the unit manager over its enemy list before the manager listens to
// the wave start, so the march flag is cleared before the wave's rows are
// taken. Main thread only.

#include "src/Battle/Engine/Units/ISpawner.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quarn::Domain::Battle::Model {
class IBattleStageEnemy;
} // namespace Quarn::Domain::Battle::Model
namespace AppBattle::SpawnConditions {
class UnitSpawnCondition;
} // namespace AppBattle::SpawnConditions

namespace AppBattle {
class IUnitDataProvider;
} // namespace AppBattle

namespace AppBattle::Units {

class UnitInstanceProvider;

class EnemySpawner final : public ISpawner {
public:
    // One row of the current wave: the row, its condition and the boss damage
    // carried over from earlier battles (else 0).
    class SpawnTarget {
    public:
        SpawnTarget(std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy> battleStageEnemy,
                    std::shared_ptr<SpawnConditions::UnitSpawnCondition> spawnCondition, std::int32_t damaged)
            : m_BattleStageEnemy(std::move(battleStageEnemy)), m_SpawnCondition(std::move(spawnCondition)),
              m_Damaged(damaged) {}

        const std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy>& BattleStageEnemy() const {
            return m_BattleStageEnemy;
        }
        const std::shared_ptr<SpawnConditions::UnitSpawnCondition>& SpawnCondition() const { return m_SpawnCondition; }
        std::int32_t Damaged() const { return m_Damaged; }

    private:
        std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy> m_BattleStageEnemy;
        std::shared_ptr<SpawnConditions::UnitSpawnCondition> m_SpawnCondition;
        std::int32_t m_Damaged;
    };

    static constexpr std::int32_t DefaultMaxUnitCount = 50;

    // Listens to the battle-time updater and the wave and march starts, and takes
    // the stat sheets, from the live battle locator.
    EnemySpawner(const std::vector<Engine::Handle<UnitBase>>& units,
                 std::shared_ptr<UnitInstanceProvider> instanceProvider);
    ~EnemySpawner() override;
    EnemySpawner(const EnemySpawner&) = delete;
    EnemySpawner& operator=(const EnemySpawner&) = delete;

    // At least 50 enemies of the list are not dead.
    bool IsLimited() const override;
    Rx::Observable<Engine::Handle<UnitBase>> OnSpawned() const override { return spawnedSubject; }
    Rx::Observable<Rx::Unit> OnSpawnFailed() const override { return spawnFailedSubject; }
    // False, with OnSpawnFailed, at the limit; otherwise true with the unit (null
    // when it could not be built).
    bool TrySpawn(const std::shared_ptr<IBattleUnitData>& unitData, Engine::Handle<UnitBase>& instance) override;
    // Restarts every row's spawn timer (the battle continues).
    void Reset() override;

    // Takes the rows of the wave (at its start).
    void UpdateSpawner(std::int32_t iSpawnWave);
    // Builds the enemy with the carried damage of the first row of its unit id
    // and reports it; null (nothing reported) when it cannot be built.
    Engine::Handle<UnitBase> Spawn(const std::shared_ptr<IBattleUnitData>& unitData);
    // The spawns still to come in the wave (of its bosses); unlimited rows add 0.
    std::int32_t GetUnspawnedCount(bool iIsBossOnly) const;
    // Whether a row (a boss row) of the wave spawns without end.
    bool ExistUnlimitEnemies(bool iIsBossOnly) const;

    const std::vector<SpawnTarget>& SpawnTargets() const { return spawnTargets; }
    bool IsInMarch() const { return isInMarch; }

private:
    void OnUpdate();
    // At the limit: reports OnSpawnFailed and says so.
    bool RefusedAtLimit();
    // The count behind IsLimited, read off the units.
    bool CountLimited() const;

    std::int32_t MaxUnitCount = DefaultMaxUnitCount;
    const std::vector<Engine::Handle<UnitBase>>& units;
    std::shared_ptr<UnitInstanceProvider> instanceProvider;
    std::shared_ptr<IUnitDataProvider> unitDataProvider;
    std::vector<SpawnTarget> spawnTargets;
    bool isInMarch = false;
    Rx::Subject<Engine::Handle<UnitBase>> spawnedSubject;
    Rx::Subject<Rx::Unit> spawnFailedSubject;
    Rx::CompositeDisposable m_Subscriptions;
    // IsLimited's last answer with what it was read from: the list's storage and
    // length (units join it only as made, leave it only as erased) and the
    // rules states' living changes.
    struct LimitMemo {
        const Engine::Handle<UnitBase>* data = nullptr;
        std::size_t size = 0;
        std::uint64_t livingChanges = 0;
        std::uint64_t dataChanges = 0;
        bool limited = false;
        bool known = false;
    };
    mutable LimitMemo m_Limit;
};

} // namespace AppBattle::Units
