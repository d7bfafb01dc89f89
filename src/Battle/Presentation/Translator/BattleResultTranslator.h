#pragma once
// Copies the rewards, coins, experience and first-clear flag of the answer and
// adds the three models that fought. Stateless.

#include "src/Battle/Presentation/Translator/IBattleResultTranslator.h"

namespace Quarn::Domain::Battle::Translator {

class BattleResultTranslator final : public IBattleResultTranslator {
public:
    std::shared_ptr<Model::IBattleResult>
    Translate(std::shared_ptr<const ResponseData> data, std::shared_ptr<QuestSelect::Model::IQuestModel> questModel,
              std::shared_ptr<QuestSelect::Model::IEventStageModel> eventStageModel,
              std::shared_ptr<Team::Model::ITeamDeckModel> teamDeckModel) const override;
};

} // namespace Quarn::Domain::Battle::Translator
