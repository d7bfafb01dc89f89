/*
 * Carries one stage-enemy row from the translator to the battle. The setters exist only on this
 * concrete class, so code that holds the model as an IBattleStageEnemy can read the values but not
 * change them.
 */
#pragma once
// The stage-enemy model as a plain holder: every value 0 when built, set by the
// translators, only read afterwards.

#include "src/Battle/Presentation/Model/IBattleStageEnemy.h"

namespace Quarn::Domain::Battle::Model {

// EnemyId, EnemyLevel, IsNamed and IsBoss override IEnemyData, the base of IBattleStageEnemy; the
// other getters override IBattleStageEnemy itself.
class BattleEnemy final : public IBattleStageEnemy {
public:
    std::int32_t Id() const override { return m_Id; }
    std::int32_t SpawnWave() const override { return m_SpawnWave; }
    // Not to be confused with Id: several rows of one stage may name the same enemy, each with its
    // own Id. The preloading looks up the enemy's master row by this value.
    std::int32_t EnemyId() const override { return m_EnemyId; }
    std::int32_t EnemyLevel() const override { return m_EnemyLevel; }
    std::int32_t SkillLevel1() const override { return m_SkillLevel1; }
    std::int32_t SkillLevel2() const override { return m_SkillLevel2; }
    std::int32_t SkillLevel3() const override { return m_SkillLevel3; }
    bool IsNamed() const override { return m_IsNamed; }
    bool IsBoss() const override { return m_IsBoss; }
    std::int32_t BossPriority() const override { return m_BossPriority; }
    std::int32_t DropCost() const override { return m_DropCost; }
    MasterModel::SpawnConditionType SpawnFirstCondition() const override { return m_SpawnFirstCondition; }
    // Has no meaning without SpawnFirstCondition: 30 is thirty seconds under Default but thirty
    // percent HP under EnemyDanger. The two must be set together.
    std::int32_t SpawnFirstConditionValue() const override { return m_SpawnFirstConditionValue; }
    std::int32_t SpawnFirstConditionEnemyId() const override { return m_SpawnFirstConditionEnemyId; }
    std::int32_t SpawnWaitTime() const override { return m_SpawnWaitTime; }
    std::int32_t SpawnLimit() const override { return m_SpawnLimit; }

    // The setters store what they are given without a range check, so keeping values sensible is
    // up to the master data and the translator.
    void SetId(std::int32_t value) { m_Id = value; }
    void SetSpawnWave(std::int32_t value) { m_SpawnWave = value; }
    void SetEnemyId(std::int32_t value) { m_EnemyId = value; }
    void SetEnemyLevel(std::int32_t value) { m_EnemyLevel = value; }
    void SetSkillLevel1(std::int32_t value) { m_SkillLevel1 = value; }
    void SetSkillLevel2(std::int32_t value) { m_SkillLevel2 = value; }
    void SetSkillLevel3(std::int32_t value) { m_SkillLevel3 = value; }
    void SetIsNamed(bool value) { m_IsNamed = value; }
    void SetIsBoss(bool value) { m_IsBoss = value; }
    void SetBossPriority(std::int32_t value) { m_BossPriority = value; }
    void SetDropCost(std::int32_t value) { m_DropCost = value; }
    void SetSpawnFirstCondition(MasterModel::SpawnConditionType value) { m_SpawnFirstCondition = value; }
    void SetSpawnFirstConditionValue(std::int32_t value) { m_SpawnFirstConditionValue = value; }
    void SetSpawnFirstConditionEnemyId(std::int32_t value) { m_SpawnFirstConditionEnemyId = value; }
    void SetSpawnWaitTime(std::int32_t value) { m_SpawnWaitTime = value; }
    void SetSpawnLimit(std::int32_t value) { m_SpawnLimit = value; }

private:
    std::int32_t m_Id = 0;
    // Waves count from 1, so the initial 0 names no wave and has to be replaced before the model
    // is used.
    std::int32_t m_SpawnWave = 0;
    std::int32_t m_EnemyId = 0;
    std::int32_t m_EnemyLevel = 0;
    std::int32_t m_SkillLevel1 = 0;
    std::int32_t m_SkillLevel2 = 0;
    std::int32_t m_SkillLevel3 = 0;
    bool m_IsNamed = false;
    bool m_IsBoss = false;
    std::int32_t m_BossPriority = 0;
    std::int32_t m_DropCost = 0;
    // 0 until set: no condition of the master data's set.
    MasterModel::SpawnConditionType m_SpawnFirstCondition{};
    std::int32_t m_SpawnFirstConditionValue = 0;
    std::int32_t m_SpawnFirstConditionEnemyId = 0;
    std::int32_t m_SpawnWaitTime = 0;
    // The initial 0 is itself a meaningful value, spawning without end. A model whose limit was
    // never set therefore reads as unlimited, not as an enemy that never spawns.
    std::int32_t m_SpawnLimit = 0;
};

} // namespace Quarn::Domain::Battle::Model
