#pragma once
// What a won (or posted) battle brought: the rewards of the server's answer, the
// coins and experience, whether it was the first clear, and the quest, event
// stage and deck that fought. The result dialogs show it.

#include "src/Api/Client/BattleResult/BattleApiResponse.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quarn::Domain::QuestSelect::Model {
class IQuestModel;
class IEventStageModel;
} // namespace Quarn::Domain::QuestSelect::Model
namespace Quarn::Domain::Team::Model {
class ITeamDeckModel;
} // namespace Quarn::Domain::Team::Model

namespace Quarn::Domain::Battle::Model {

using RewardData = Quarn::Api::Response::BattleApiResponse::BattleApiResponseData::RewardData;
using RewardList = std::vector<RewardData>;

class IBattleResult {
public:
    virtual ~IBattleResult() = default;

    virtual const RewardList& DropRewardList() const = 0;
    virtual const RewardList& FirstRewardList() const = 0;
    virtual std::int32_t Coin() const = 0;
    virtual std::int32_t Exp() const = 0;
    virtual std::shared_ptr<QuestSelect::Model::IQuestModel> QuestModel() const = 0;
    // Null for quests other than event and event boss stages.
    virtual std::shared_ptr<QuestSelect::Model::IEventStageModel> EventStageModel() const = 0;
    virtual std::shared_ptr<Team::Model::ITeamDeckModel> TeamDeckModel() const = 0;
    virtual bool IsFirstClear() const = 0;
};

} // namespace Quarn::Domain::Battle::Model
