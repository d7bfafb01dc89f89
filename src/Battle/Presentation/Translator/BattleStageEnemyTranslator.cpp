/*
 * Turns stage-enemy rows of five master tables into one common model, so that the battle need not
 * know which kind of quest an enemy came from. Each overload only picks out the row's id and
 * passes the row on to a single shared copy function.
 */
#include "src/Battle/Presentation/Translator/BattleStageEnemyTranslator.h"

#include "src/Battle/Presentation/Model/BattleEnemy.h"
#include "src/Data/MasterModel/Stage/EventStageTables.h"
#include "src/Data/MasterModel/Stage/SpecialStageTables.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"
#include "src/Data/MasterModel/Stage/SurvivalStageTables.h"

namespace Quarn::Domain::Battle::Translator {

namespace {

// The id comes in separately; the other fifteen values are read through StageEnemyFields. A field
// added there reaches the battle only with a setter call here, otherwise the model keeps its
// initial value.
std::shared_ptr<Model::IBattleStageEnemy> Copy(int id, const MasterModel::StageEnemyFields& row) {
    auto enemy = std::make_shared<Model::BattleEnemy>();
    enemy->SetId(id);
    enemy->SetSpawnWave(row.SpawnWave);
    enemy->SetEnemyId(row.EnemyId);
    enemy->SetEnemyLevel(row.EnemyLevel);
    enemy->SetSkillLevel1(row.SkillLevel1);
    enemy->SetSkillLevel2(row.SkillLevel2);
    enemy->SetSkillLevel3(row.SkillLevel3);
    enemy->SetIsNamed(row.IsNamed);
    enemy->SetIsBoss(row.IsBoss);
    enemy->SetBossPriority(row.BossPriority);
    enemy->SetDropCost(row.DropCost);
    enemy->SetSpawnFirstCondition(row.SpawnFirstCondition);
    enemy->SetSpawnFirstConditionValue(row.SpawnFirstConditionValue);
    enemy->SetSpawnFirstConditionEnemyId(row.SpawnFirstConditionEnemyId);
    enemy->SetSpawnWaitTime(row.SpawnWaitTime);
    enemy->SetSpawnLimit(row.SpawnLimit);
    // Returned as the interface, which puts the setters out of the callers' reach.
    return enemy;
}

} // namespace

// The row's type picks the overload at compile time.
std::shared_ptr<Model::IBattleStageEnemy>
BattleStageEnemyTranslator::Translate(const MasterModel::StageEnemiesData& data) const {
    return Copy(data.Id, data);
}

std::shared_ptr<Model::IBattleStageEnemy>
BattleStageEnemyTranslator::Translate(const MasterModel::EventStageEnemiesData& data) const {
    return Copy(data.Id, data);
}

std::shared_ptr<Model::IBattleStageEnemy>
BattleStageEnemyTranslator::Translate(const MasterModel::EventBossStageEnemiesData& data) const {
    return Copy(data.Id, data);
}

std::shared_ptr<Model::IBattleStageEnemy>
BattleStageEnemyTranslator::Translate(const MasterModel::SpecialStageEnemiesData& data) const {
    return Copy(data.Id, data);
}

// The model does not record its table: a survival row and a story row that both have id 12 give
// models with the same Id.
std::shared_ptr<Model::IBattleStageEnemy>
BattleStageEnemyTranslator::Translate(const MasterModel::SurvivalStageEnemiesData& data) const {
    return Copy(data.Id, data);
}

} // namespace Quarn::Domain::Battle::Translator
