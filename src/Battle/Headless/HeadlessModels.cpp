/*
 * Builds the quest and the deck so that their getters need no null checks: the constructors refuse
 * or replace a missing row and fill up the deck, and afterwards only the clear rank changes.
 */
#include "src/Battle/Headless/HeadlessModels.h"

#include "engine/base/Exceptions.h"

#include <utility>

namespace Quarn::Headless {

HeadlessQuest::HeadlessQuest(Kind type, std::int32_t chapterId, std::int32_t stageId, std::int32_t stageMode,
                             std::int32_t eventId, std::shared_ptr<const Quarn::Domain::MasterModel::IStages> stage,
                             std::shared_ptr<const Quarn::Domain::MasterModel::EventStagesData> eventStage)
    : m_Type(type), m_ChapterId(chapterId), m_StageId(stageId), m_StageMode(stageMode), m_EventId(eventId),
      m_Stage(std::move(stage)), m_EventStage(std::move(eventStage)) {
    // Tests the member, as the parameter has already been moved from; IStages() dereferences it
    // unchecked.
    if (!m_Stage) throw Engine::ArgumentNullException("stage");
    // EventStage() returns a reference, so a null row is replaced here.
    if (!m_EventStage) m_EventStage = std::make_shared<const Quarn::Domain::MasterModel::EventStagesData>();
}

Quarn::Domain::QuestSelect::Data::StageMode HeadlessQuest::StageMode() const {
    return static_cast<Quarn::Domain::QuestSelect::Data::StageMode>(m_StageMode);
}

HeadlessTeamDeck::HeadlessTeamDeck(std::vector<std::shared_ptr<const Quarn::Domain::Chara::IUnitData>> units,
                                   std::shared_ptr<const Quarn::Domain::Chara::ISupporterData> supporter)
    : m_Supporter(std::move(supporter)) {
    // A null unit still takes a cell, which keeps later units in position. Four units get two
    // empty cells after them; seven stay seven.
    for (auto& unit : units) m_Cells.push_back(std::make_shared<HeadlessUnitCell>(std::move(unit)));
    while (m_Cells.size() < 6) m_Cells.push_back(std::make_shared<HeadlessUnitCell>(nullptr));
}

} // namespace Quarn::Headless
