#pragma once
// The quest model of an event stage: the same quest values, and the event stage
// row (with its event id). Event and event boss battles carry it beside the quest
// model; other kinds of quest have none.

#include "src/Data/MasterModel/Stage/EventStageTables.h"
#include "src/Domain/QuestSelect/Model/IQuestModel.h"

namespace Quarn::Domain::QuestSelect::Model {

class IEventStageModel : public virtual IQuestModel {
public:
    virtual const Quarn::Domain::MasterModel::EventStagesData& EventStage() const = 0;
};

} // namespace Quarn::Domain::QuestSelect::Model
