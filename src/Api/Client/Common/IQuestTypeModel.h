#pragma once
// Which quest a stage belongs to: its kind, chapter, stage, difficulty and event.
// An event boss stage answers its event id as ChapterId as well as EventId.
// The quest screens own the models; the battle result client reads the battle's
// quest through this interface.

#include "src/Api/Client/Common/QuestGroupType.h"
#include "src/Domain/QuestSelect/Data/StageMode.h"

#include <cstdint>

namespace Quarn::Domain::QuestSelect::Model {

class IQuestTypeModel {
public:
    virtual ~IQuestTypeModel() = default;

    virtual Data::QuestGroupType::eQuestGroupType QuestType() const = 0;
    virtual std::int32_t ChapterId() const = 0;
    virtual std::int32_t StageId() const = 0;
    virtual Data::StageMode StageMode() const = 0;
    virtual std::int32_t EventId() const = 0;
};

} // namespace Quarn::Domain::QuestSelect::Model
