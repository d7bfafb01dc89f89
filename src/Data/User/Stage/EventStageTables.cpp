#include "src/Data/User/Stage/EventStageTables.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace Quarn::Domain::User {

namespace {

const Usecase::UserTableRegistration<EventStageList> s_EventStagesRegistration{"EventStages"};
const Usecase::UserTableRegistration<EventStageBattle> s_EventStageBattleRegistration{"EventStageBattle"};
const Usecase::UserTableRegistration<EventStageChallengeList> s_EventStageChallengesRegistration{
    "EventStageChallenges"};

} // namespace

void EventStage::Reflection(const Quarn::Api::Response::User::EventStage& row) {
    PrivateData.EventId = row.EventId;
    PrivateData.StageId = row.StageId;
    PrivateData.StageMode = row.StageMode;
    PrivateData.ClearRank = row.ClearRank;
}

std::string EventStageList::GetTableName() const { return "EventStages"; }

std::shared_ptr<const EventStage> EventStageList::GetStage(std::int32_t eventId, std::int32_t stageId,
                                                           QuestSelect::Data::StageMode stageMode) const {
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
            stages.push_back(row);
        }
    }
    return stages;
}

std::shared_ptr<const EventStage> EventStageList::LatestStage(std::int32_t iEventId,
                                                              QuestSelect::Data::StageMode iStageMode) const {
    const auto mode = static_cast<std::int32_t>(iStageMode);
    for (auto row = m_Rows->rbegin(); row != m_Rows->rend(); ++row) {
        if ((*row)->EventId() == iEventId && (*row)->StageMode() == mode) {
            return *row;
        }
    }
    return nullptr;
}

std::shared_ptr<const EventStage> EventStageList::LatestEvent() const {
    if (m_Rows->empty()) {
        Engine::Log::Warning("イベントのクリア情報がありません");
        return nullptr;
    }
    // Two stable sorts in turn, the second by StageId alone: the highest stage
    // wins, and the first sort decides only among rows of that stage.
    Rows sorted = *m_Rows;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->EventId() > b->EventId(); });
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->StageId() > b->StageId(); });
    return sorted.front();
}

void EventStageChallenge::Reflection(const Quarn::Api::Response::User::EventStageChallenge& row) {
    PrivateData.EventId = row.EventId;
    PrivateData.StageId = row.StageId;
    PrivateData.StageMode = row.StageMode;
    PrivateData.ResetCount = row.ResetCount;
    PrivateData.ChallengeCount = row.ChallengeCount;
}

std::string EventStageChallengeList::GetTableName() const { return "EventStageChallenges"; }

std::shared_ptr<const EventStageChallenge> EventStageChallengeList::GetStage(std::int32_t eventId, std::int32_t stageId,
                                                                             std::int32_t stageMode) const {
    return FindRow([&](const EventStageChallenge& row) {
        return row.EventId() == eventId && row.StageId() == stageId && row.StageMode() == stageMode;
    });
}

std::string EventStageBattle::GetTableName() const { return "EventStageBattle"; }

void EventStageBattle::Reflection(const Quarn::Api::Response::User::EventStageBattle& record) {
    PrivateData.EventId = record.EventId;
    PrivateData.StageId = record.StageId;
    PrivateData.StageMode = record.StageMode;
    PrivateData.Slot1 = record.Slot1;
    PrivateData.Slot2 = record.Slot2;
    PrivateData.Slot3 = record.Slot3;
    PrivateData.Slot4 = record.Slot4;
    PrivateData.Slot5 = record.Slot5;
    PrivateData.Slot6 = record.Slot6;
    m_Slot = MakeSlotMap(record);
}

} // namespace Quarn::Domain::User
