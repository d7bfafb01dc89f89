#pragma once
// One enemy row of a battle's stage, whatever kind of quest it belongs to: the
// enemy, its wave, skills, boss and named flags, and how it spawns.

#include "src/Data/MasterModel/Stage/IEnemyData.h"
#include "src/Data/MasterModel/Stage/StageEnums.h"

#include <cstdint>

namespace Quarn::Domain::Battle::Model {

class IBattleStageEnemy : public Quarn::Domain::IEnemyData {
public:
    // The stage-enemy row's id; the key of the enemy's stat sheet in the battle.
    virtual std::int32_t Id() const = 0;
    // The wave it spawns in, from 1.
    virtual std::int32_t SpawnWave() const = 0;
    virtual std::int32_t SkillLevel1() const = 0;
    virtual std::int32_t SkillLevel2() const = 0;
    virtual std::int32_t SkillLevel3() const = 0;
    // Order among the stage's bosses.
    virtual std::int32_t BossPriority() const = 0;
    // Sortie points the player gains when it dies.
    virtual std::int32_t DropCost() const = 0;
    virtual MasterModel::SpawnConditionType SpawnFirstCondition() const = 0;
    // Seconds for Default, HP percent for EnemyDanger.
    virtual std::int32_t SpawnFirstConditionValue() const = 0;
    virtual std::int32_t SpawnFirstConditionEnemyId() const = 0;
    // Seconds between further spawns.
    virtual std::int32_t SpawnWaitTime() const = 0;
    // How many times it spawns; 0 without end.
    virtual std::int32_t SpawnLimit() const = 0;
};

} // namespace Quarn::Domain::Battle::Model
