#pragma once
// Turns the server's answer to a battle result into the result model.

#include "src/Battle/Presentation/Model/IBattleResult.h"

#include <memory>

namespace Quarn::Domain::Battle::Translator {

class IBattleResultTranslator {
public:
    virtual ~IBattleResultTranslator() = default;

    using ResponseData = Quarn::Api::Response::BattleApiResponse::BattleApiResponseData;

    // `data` must not be null; the model shares its reward lists.
    virtual std::shared_ptr<Model::IBattleResult>
    Translate(std::shared_ptr<const ResponseData> data, std::shared_ptr<QuestSelect::Model::IQuestModel> questModel,
              std::shared_ptr<QuestSelect::Model::IEventStageModel> eventStageModel,
              std::shared_ptr<Team::Model::ITeamDeckModel> teamDeckModel) const = 0;
};

} // namespace Quarn::Domain::Battle::Translator
