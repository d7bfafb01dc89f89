/*
 * Keeps what a finished battle brought for the result display, with no setters, so its own values
 * stay as the constructor stored them.
 */
#pragma once
// The result model: set once when built. The reward lists are the answer's own,
// shared with it rather than copied.

#include "src/Battle/Presentation/Model/IBattleResult.h"

namespace Quarn::Domain::Battle::Model {

// The class inherits nothing mutable from its interface; the quest, event stage and deck it points
// to are not const, though, and can change behind it.
class BattleResult final : public IBattleResult {
public:
    // The lists must not be null.
    BattleResult(std::shared_ptr<const RewardList> dropRewardList, std::shared_ptr<const RewardList> firstRewardList,
                 std::int32_t coin, std::int32_t exp, std::shared_ptr<QuestSelect::Model::IQuestModel> questModel,
                 std::shared_ptr<QuestSelect::Model::IEventStageModel> eventStageModel,
                 std::shared_ptr<Team::Model::ITeamDeckModel> teamDeck, bool isFirstClear);

    // The reference reaches into the shared list, so a caller must keep the model, or another
    // owner of the list, alive while using it.
    const RewardList& DropRewardList() const override { return *m_DropRewardList; }
    const RewardList& FirstRewardList() const override { return *m_FirstRewardList; }
    std::int32_t Coin() const override { return m_Coin; }
    std::int32_t Exp() const override { return m_Exp; }
    // Hands out a share of ownership, so the quest may outlive this model.
    std::shared_ptr<QuestSelect::Model::IQuestModel> QuestModel() const override { return m_QuestModel; }
    std::shared_ptr<QuestSelect::Model::IEventStageModel> EventStageModel() const override { return m_EventStageModel; }
    std::shared_ptr<Team::Model::ITeamDeckModel> TeamDeckModel() const override { return m_TeamDeckModel; }
    bool IsFirstClear() const override { return m_IsFirstClear; }

private:
    // Declared in the order in which the constructor initialises them; keep both in step when
    // adding a member. The two lists are never null once construction has succeeded.
    std::shared_ptr<const RewardList> m_DropRewardList;
    std::shared_ptr<const RewardList> m_FirstRewardList;
    std::int32_t m_Coin;
    std::int32_t m_Exp;
    std::shared_ptr<QuestSelect::Model::IQuestModel> m_QuestModel;
    std::shared_ptr<QuestSelect::Model::IEventStageModel> m_EventStageModel;
    std::shared_ptr<Team::Model::ITeamDeckModel> m_TeamDeckModel;
    bool m_IsFirstClear;
};

} // namespace Quarn::Domain::Battle::Model
