#pragma once
// Copies the sixteen enemy fields of a stage-enemy row, the same for every kind
// of quest, into a new enemy model; the row's key fields (chapter, event, stage,
// mode, member) stay behind. Stateless.

#include "src/Battle/Presentation/Translator/IBattleStageEnemyTranslator.h"

namespace Quarn::Domain::Battle::Translator {

class BattleStageEnemyTranslator final : public IBattleStageEnemyTranslator {
public:
    std::shared_ptr<Model::IBattleStageEnemy> Translate(const MasterModel::StageEnemiesData& data) const override;
    std::shared_ptr<Model::IBattleStageEnemy> Translate(const MasterModel::EventStageEnemiesData& data) const override;
    std::shared_ptr<Model::IBattleStageEnemy>
    Translate(const MasterModel::EventBossStageEnemiesData& data) const override;
    std::shared_ptr<Model::IBattleStageEnemy>
    Translate(const MasterModel::SpecialStageEnemiesData& data) const override;
    std::shared_ptr<Model::IBattleStageEnemy>
    Translate(const MasterModel::SurvivalStageEnemiesData& data) const override;
};

} // namespace Quarn::Domain::Battle::Translator
