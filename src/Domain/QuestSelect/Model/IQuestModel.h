#pragma once
// A quest as the battle sees it: the quest's kind and stage, the clear rank the
// result sets, and its stage row.

#include "src/Api/Client/Common/IQuestTypeModel.h"
#include "src/Data/MasterModel/Stage/IStages.h"

#include <cstdint>

namespace Quarn::Domain::QuestSelect::Model {

class IQuestModel : public virtual IQuestTypeModel {
public:
    // Sets the clear rank the quest shows.
    virtual void UpdateClearRank(std::int32_t clearRank) = 0;
    // The quest's stage row.
    virtual const Quarn::Domain::MasterModel::IStages& IStages() const = 0;
};

} // namespace Quarn::Domain::QuestSelect::Model
