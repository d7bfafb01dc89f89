/*
 * Answers lookups on the player's event stage rows and keeps the position map of the last started
 * event battle in step with its record. Exact lookups match the full key of event, stage and mode,
 * while the "latest" lookups differ: LatestStage trusts list order, and LatestEvent compares ids.
 * Lookups that find nothing give null or an empty list, so callers must check before use.
 */
#include "src/Data/User/Stage/EventStageTables.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace Quarn::Domain::User {

std::shared_ptr<const EventStage> EventStageList::GetStage(std::int32_t eventId, std::int32_t stageId,
                                                           QuestSelect::Data::StageMode stageMode) const {
    // Rows hold the mode as a plain integer, so the enum is cast once and the integer overload
    // does the search.
    return GetStage(eventId, stageId, static_cast<std::int32_t>(stageMode));
}

std::shared_ptr<const EventStage> EventStageList::GetStage(std::int32_t eventId, std::int32_t stageId,
                                                           std::int32_t stageMode) const {
    return FindRow([&](const EventStage& row) {
        return row.EventId() == eventId && row.StageId() == stageId && row.StageMode() == stageMode;
    });
}

std::vector<std::shared_ptr<const EventStage>>
EventStageList::GetStages(std::int32_t iEventId, QuestSelect::Data::StageMode iStageMode) const {
    const auto mode = static_cast<std::int32_t>(iStageMode);
    std::vector<std::shared_ptr<const EventStage>> stages;
    for (const auto& row : *m_Rows) {
        if (row->EventId() == iEventId && row->StageMode() == mode) {
            // Shares the row itself; only the list around it is new.
            stages.push_back(row);
        }
    }
    return stages;
}

std::shared_ptr<const EventStage> EventStageList::LatestStage(std::int32_t iEventId,
                                                              QuestSelect::Data::StageMode iStageMode) const {
    const auto mode = static_cast<std::int32_t>(iStageMode);
    // Walks from the back, so the last matching row wins whatever its StageId: stages 1, 3, 2 in
    // list order give 2.
    for (auto row = m_Rows->rbegin(); row != m_Rows->rend(); ++row) {
        if ((*row)->EventId() == iEventId && (*row)->StageMode() == mode) {
            return *row;
        }
    }
    return nullptr;
}

std::shared_ptr<const EventStage> EventStageList::LatestEvent() const {
    // The guard also protects front() below, which must not be called on an empty list.
    if (m_Rows->empty()) {
        Engine::Log::Warning("イベントのクリア情報がありません");
        return nullptr;
    }
    // Two stable sorts in turn, the second by StageId alone: the highest stage
    // wins, and the first sort decides only among rows of that stage.
    Rows sorted = *m_Rows;
    // Works on a copy because LatestStage and GetStages depend on the order of m_Rows.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->EventId() > b->EventId(); });
    // Must run second and stay stable. Rows (event 1, stage 5), (2, 3), (3, 5) become 3, 2, 1 by
    // event, then (3, 5), (1, 5), (2, 3), so event 3 is returned.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->StageId() > b->StageId(); });
    return sorted.front();
}

std::shared_ptr<const EventStageChallenge> EventStageChallengeList::GetStage(std::int32_t eventId, std::int32_t stageId,
                                                                             std::int32_t stageMode) const {
    return FindRow([&](const EventStageChallenge& row) {
        return row.EventId() == eventId && row.StageId() == stageId && row.StageMode() == stageMode;
    });
}

void EventStageBattle::Reflection(const Quarn::Api::Response::User::EventStageBattle& record) {
    UserRecordTable::Reflection(record);
    // Rebuilt with each record so that Slot matches the ids beside it.
    m_Slot = MakeSlotMap(record);
}

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::EventStageList);
QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::EventStageChallengeList);
QUARN_INSTANTIATE_USER_RECORD_TABLE(Quarn::Domain::User::EventStageBattle);
