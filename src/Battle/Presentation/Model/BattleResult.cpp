/*
 * Builds the result model by moving the shared pointers into place, then refuses to exist without
 * both reward lists.
 */
#include "src/Battle/Presentation/Model/BattleResult.h"

#include "engine/base/Exceptions.h"

#include <utility>

namespace Quarn::Domain::Battle::Model {

BattleResult::BattleResult(std::shared_ptr<const RewardList> dropRewardList,
                           std::shared_ptr<const RewardList> firstRewardList, std::int32_t coin, std::int32_t exp,
                           std::shared_ptr<QuestSelect::Model::IQuestModel> questModel,
                           std::shared_ptr<QuestSelect::Model::IEventStageModel> eventStageModel,
                           std::shared_ptr<Team::Model::ITeamDeckModel> teamDeck, bool isFirstClear)
    : m_DropRewardList(std::move(dropRewardList)), m_FirstRewardList(std::move(firstRewardList)), m_Coin(coin),
      m_Exp(exp), m_QuestModel(std::move(questModel)), m_EventStageModel(std::move(eventStageModel)),
      m_TeamDeckModel(std::move(teamDeck)), m_IsFirstClear(isFirstClear) {
    // The list getters dereference these pointers unchecked, so null has to be stopped here. The
    // members are tested because the parameters have already been moved from. The quest, event
    // stage and deck are not tested and may be null.
    if (!m_DropRewardList || !m_FirstRewardList) {
        throw Engine::ArgumentNullException("BattleResult needs both reward lists");
    }
}

} // namespace Quarn::Domain::Battle::Model
