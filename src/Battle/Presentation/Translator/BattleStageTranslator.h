#pragma once
// Copies a stage row into a new stage model. Only the group id, the stage mode,
// the cost and the name differ by kind:
//   story       Id = chapter, its mode, its cost, "チャプター{chapter}_ステージ{stage}"
//   event       Id = event,   its mode, its cost, "イベント{event}_ステージ{stage}"
//   event boss  Id = event,   mode 0,   its cost, as event
//   special     Id = 0,       mode 0,   its cost, "ステージ{stage}"
//   survival    Id = 0,       its mode, cost 0,   as special
// Nothing is checked: the row is taken as it comes. Stateless.

#include "src/Battle/Presentation/Translator/IBattleStageTranslator.h"

namespace Quarn::Domain::Battle::Translator {

class BattleStageTranslator final : public IBattleStageTranslator {
public:
    std::shared_ptr<Model::IBattleStage> Translate(const MasterModel::StagesData& data) const override;
    std::shared_ptr<Model::IBattleStage> Translate(const MasterModel::EventStagesData& data) const override;
    std::shared_ptr<Model::IBattleStage> Translate(const MasterModel::EventBossStagesData& data) const override;
    std::shared_ptr<Model::IBattleStage> Translate(const MasterModel::SpecialStagesData& data) const override;
    std::shared_ptr<Model::IBattleStage> Translate(const MasterModel::SurvivalStagesData& data) const override;
};

} // namespace Quarn::Domain::Battle::Translator
