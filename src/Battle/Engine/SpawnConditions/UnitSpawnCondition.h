#pragma once
// When one stage-enemy row of the current wave may spawn its next enemy: a
// first condition (a wait, or a named enemy hit down to a share of its HP), then
// a wait between two spawns, up to a limit (0: without end).
//
// Every timer is a battle-time wait timer, which moves only in the frames in
// which it is asked; the spawn timer starts ended, so the first spawn waits only
// for the first condition. The enemy spawner asks CanSpawn once a frame outside
// the march and, after each spawn, resets the spawn timer and counts the spawn.
// Main thread only.

#include "src/App/Time/WaitGameTimeObject.h"

#include "engine/rx/CompositeDisposable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quarn::Domain::Battle::Model {
class IBattleStageEnemy;
} // namespace Quarn::Domain::Battle::Model
namespace Quarn::Domain::Usecase {
class DamageResult;
} // namespace Quarn::Domain::Usecase

namespace AppBattle::SpawnConditions {

class UnitSpawnCondition {
public:
    virtual ~UnitSpawnCondition() = default;
    UnitSpawnCondition(const UnitSpawnCondition&) = delete;
    UnitSpawnCondition& operator=(const UnitSpawnCondition&) = delete;

    // The row's condition: EnemyDanger for that first condition, Default for any other.
    static std::shared_ptr<UnitSpawnCondition>
    CreateSpawnCondition(const Quarn::Domain::Battle::Model::IBattleStageEnemy& iStageEnemiesData);
    // Seconds between spawns, the limit (0: none) and the first wait in seconds.
    static std::shared_ptr<UnitSpawnCondition> DefaultCondition(std::int32_t spawnWaitTime,
                                                                std::int32_t spawnLimitCount, std::int32_t waitTime);
    // Seconds between spawns, the limit, the enemy's unit id and its HP border in percent.
    static std::shared_ptr<UnitSpawnCondition> EnemyDangerCondition(std::int32_t spawnWaitTime,
                                                                    std::int32_t spawnLimitCount, std::int32_t iEnemyId,
                                                                    std::int32_t iHpBorder);

    // Null only for a condition built without one.
    WaitGameTimeObject* SpawnTimer() const { return m_spawnTimer.get(); }
    // Asks (and so advances) the timers: whether the row may spawn in this frame.
    virtual bool CanSpawn();
    bool IsReachedSpawnLimit() const { return m_spawnLimitCount != 0 && spawnedCount >= m_spawnLimitCount; }
    bool IsUnlimit() const { return m_spawnLimitCount == 0; }
    // The spawns still to come; 0 for an unlimited row.
    std::int32_t CountOfNotBeenSpawn() const;
    std::int32_t SpawnedCount() const { return spawnedCount; }
    // Counts one spawn of the row.
    void AddSpawnedCount() { ++spawnedCount; }

    // Equal when the hash codes are: the hash of the text form of the values.
    bool Equals(const UnitSpawnCondition& other) const { return GetHashCode() == other.GetHashCode(); }
    std::int32_t GetHashCode() const;
    // The condition's kind and values as a fixed text, e.g.
    // "Default{spawnWait=5,spawnRemaining=0,spawnedCount=0,limit=2,firstWait=3,firstRemaining=3}".
    virtual std::string ToString() const;

protected:
    // Ends the spawn timer at once.
    UnitSpawnCondition(std::shared_ptr<WaitGameTimeObject> spawnTimer, std::int32_t spawnLimitCount);
    std::string BaseValues() const;

    std::shared_ptr<WaitGameTimeObject> m_spawnTimer;
    std::int32_t spawnedCount = 0;
    std::int32_t m_spawnLimitCount = 0;
    // The waiting time of the spawn timer, for the text form.
    float m_spawnWait = 0.0f;
};

// The first spawn after a wait of its own, in seconds.
class UnitSpawnConditionDefault final : public UnitSpawnCondition {
public:
    UnitSpawnConditionDefault(std::shared_ptr<WaitGameTimeObject> spawnTimer, std::int32_t spawnLimitCount,
                              float firstWaitSeconds);

    // While the first wait runs the spawn timer is not asked, so it stands still.
    bool CanSpawn() override;
    std::string ToString() const override;

private:
    std::shared_ptr<WaitGameTimeObject> m_firstSpawnTimer;
    float m_firstWait = 0.0f;
};

// The first spawn once the enemy of that unit id has been hit down to the HP
// border (percent, inclusive); from then on it keeps spawning, even if that
// enemy is healed or dies.
class UnitSpawnConditionEnemyDanger final : public UnitSpawnCondition {
public:
    // Listens to the damage of the live battle's event bus, when there is one.
    UnitSpawnConditionEnemyDanger(std::shared_ptr<WaitGameTimeObject> spawnTimer, std::int32_t spawnLimitCount,
                                  std::int32_t enemyId, std::int32_t hpBorder);
    ~UnitSpawnConditionEnemyDanger() override { m_Subscriptions.Dispose(); }

    // The spawn timer is asked first, so it advances in every frame.
    bool CanSpawn() override;
    bool SatisfyConditions() const { return satisfyConditions; }
    std::string ToString() const override;

    // One damaged-unit event of the battle.
    void OnDamagedUnit(const Quarn::Domain::Usecase::DamageResult& iDamageResult);

private:
    std::int32_t enemyId = 0;
    std::int32_t hpBorder = 0;
    bool satisfyConditions = false;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle::SpawnConditions
