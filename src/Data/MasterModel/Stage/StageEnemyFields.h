#pragma once
// The fields every stage-enemy row ends with, from the wave it spawns in to how
// often it spawns, in their declaration (and JSON) order. Each enemy table's row
// puts its own identifying fields first and these after them.

#include "src/Data/MasterModel/Stage/IEnemyData.h"
#include "src/Data/MasterModel/Stage/StageEnums.h"

#include "src/Data/Master/Base/RecordFields.h"

namespace Quarn::Domain::MasterModel {

struct StageEnemyFields : Quarn::Domain::EnemyDataRow<StageEnemyFields> {
    int SpawnWave = 0; // the wave it spawns in
    int EnemyId = 0;   // the enemy unit (UnitEnemies)
    int EnemyLevel = 0;
    int SkillLevel1 = 0; // levels of the enemy's three skills
    int SkillLevel2 = 0;
    int SkillLevel3 = 0;
    bool IsNamed = false;
    bool IsBoss = false;
    int BossPriority = 0;
    int DropCost = 0;
    SpawnConditionType SpawnFirstCondition{};
    int SpawnFirstConditionValue = 0;
    int SpawnFirstConditionEnemyId = 0;
    int SpawnWaitTime = 0;
    int SpawnLimit = 0;

    static constexpr auto TailFields() {
        using S = StageEnemyFields;
        return App::FieldList(App::Field{"SpawnWave", &S::SpawnWave}, App::Field{"EnemyId", &S::EnemyId},
                              App::Field{"EnemyLevel", &S::EnemyLevel}, App::Field{"SkillLevel1", &S::SkillLevel1},
                              App::Field{"SkillLevel2", &S::SkillLevel2}, App::Field{"SkillLevel3", &S::SkillLevel3},
                              App::Field{"IsNamed", &S::IsNamed}, App::Field{"IsBoss", &S::IsBoss},
                              App::Field{"BossPriority", &S::BossPriority}, App::Field{"DropCost", &S::DropCost},
                              App::Field{"SpawnFirstCondition", &S::SpawnFirstCondition},
                              App::Field{"SpawnFirstConditionValue", &S::SpawnFirstConditionValue},
                              App::Field{"SpawnFirstConditionEnemyId", &S::SpawnFirstConditionEnemyId},
                              App::Field{"SpawnWaitTime", &S::SpawnWaitTime}, App::Field{"SpawnLimit", &S::SpawnLimit});
    }
};

} // namespace Quarn::Domain::MasterModel
