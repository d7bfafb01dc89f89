/*
 * Turns the server's answer to a finished battle into the result model, sharing the reward lists
 * and copying the plain numbers.
 */
#include "src/Battle/Presentation/Translator/BattleResultTranslator.h"

#include "src/Battle/Presentation/Model/BattleResult.h"

#include "engine/base/Exceptions.h"

#include <utility>

namespace Quarn::Domain::Battle::Translator {

std::shared_ptr<Model::IBattleResult>
BattleResultTranslator::Translate(std::shared_ptr<const ResponseData> data,
                                  std::shared_ptr<QuestSelect::Model::IQuestModel> questModel,
                                  std::shared_ptr<QuestSelect::Model::IEventStageModel> eventStageModel,
                                  std::shared_ptr<Team::Model::ITeamDeckModel> teamDeckModel) const {
    // Must come before the lists are formed, since taking their addresses already goes through the
    // pointer.
    if (!data) {
        throw Engine::ArgumentNullException("data");
    }
    // The lists stay inside the answer; the model shares the answer to reach them.
    std::shared_ptr<const Model::RewardList> drops(data, &data->DropRewardList);
    std::shared_ptr<const Model::RewardList> firsts(data, &data->FirstRewardList);
    // The answer was copied, not moved, into both lists, because its coins, experience and
    // first-clear flag are still read here. Both lists point at members of an existing answer, so
    // the null check in BattleResult's constructor cannot fail from this call.
    return std::make_shared<Model::BattleResult>(std::move(drops), std::move(firsts), data->Coin, data->Exp,
                                                 std::move(questModel), std::move(eventStageModel),
                                                 std::move(teamDeckModel), data->IsFirstClear);
}

} // namespace Quarn::Domain::Battle::Translator
