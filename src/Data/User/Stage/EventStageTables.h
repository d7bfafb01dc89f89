#pragma once
// The player's progress on event stages, (EventId, StageId, StageMode): the stages
// cleared with their best rank (EventStageList), their challenge counters
// (EventStageChallengeList) and the deck of the event battle last started
// (EventStageBattle). Each Clear installs a new, empty table as the instance.
// Main thread only.

#include "src/Data/User/Team/TeamSlot.h"

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include "src/Domain/QuestSelect/Data/StageMode.h"
#include "src/Domain/QuestSelect/Model/ITeamDeck.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Domain::User {

// ---- EventStages ------------------------------------------------------------

class EventStage final : public Usecase::UserRow<Quarn::Api::Response::User::EventStage> {
public:
    using UserRow::UserRow;

    std::int32_t EventId() const { return PrivateData.EventId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    std::int32_t StageMode() const { return PrivateData.StageMode; }
    std::int32_t ClearRank() const { return PrivateData.ClearRank; }
};

class EventStageList final
    : public Usecase::UserListTable<EventStageList, EventStage, Quarn::Api::Response::User::EventStage> {
public:
    static constexpr std::string_view TableName = "EventStages";

    static bool IsSameRow(const EventStage& row, const Quarn::Api::Response::User::EventStage& wire) {
        return row.EventId() == wire.EventId && row.StageId() == wire.StageId && row.StageMode() == wire.StageMode;
    }

    // The first row of the stage, or null.
    std::shared_ptr<const EventStage> GetStage(std::int32_t eventId, std::int32_t stageId,
                                               QuestSelect::Data::StageMode stageMode) const;
    std::shared_ptr<const EventStage> GetStage(std::int32_t eventId, std::int32_t stageId,
                                               std::int32_t stageMode) const;
    // A new list of the event's rows of that mode, in list order.
    std::vector<std::shared_ptr<const EventStage>> GetStages(std::int32_t iEventId,
                                                             QuestSelect::Data::StageMode iStageMode) const;
    // The last row in list order of that event and mode; null when there is none.
    std::shared_ptr<const EventStage> LatestStage(std::int32_t iEventId, QuestSelect::Data::StageMode iStageMode) const;
    // The stage to preselect when no event quest was chosen before: the row with
    // the highest StageId; among those the one of the highest EventId; among equal
    // ones the earliest in list order. Null, with a warning, when the table is
    // empty.
    std::shared_ptr<const EventStage> LatestEvent() const;
};

// ---- EventStageChallenges ---------------------------------------------------

class EventStageChallenge final : public Usecase::UserRow<Quarn::Api::Response::User::EventStageChallenge> {
public:
    using UserRow::UserRow;

    std::int32_t EventId() const { return PrivateData.EventId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    std::int32_t StageMode() const { return PrivateData.StageMode; }
    std::int32_t ResetCount() const { return PrivateData.ResetCount; }
    std::int32_t ChallengeCount() const { return PrivateData.ChallengeCount; }
};

class EventStageChallengeList final : public Usecase::UserListTable<EventStageChallengeList, EventStageChallenge,
                                                                    Quarn::Api::Response::User::EventStageChallenge> {
public:
    static constexpr std::string_view TableName = "EventStageChallenges";

    static bool IsSameRow(const EventStageChallenge& row, const Quarn::Api::Response::User::EventStageChallenge& wire) {
        return row.EventId() == wire.EventId && row.StageId() == wire.StageId && row.StageMode() == wire.StageMode;
    }

    // The first row of the stage, or null.
    std::shared_ptr<const EventStageChallenge> GetStage(std::int32_t eventId, std::int32_t stageId,
                                                        std::int32_t stageMode) const;
};

// ---- EventStageBattle -------------------------------------------------------

// The last started event battle; no position map until the first delta that
// carries the record.
class EventStageBattle final
    : public Usecase::UserRecordTable<EventStageBattle, Quarn::Api::Response::User::EventStageBattle>,
      public QuestSelect::Model::ITeamDeck {
public:
    // A new, empty record.
    static std::shared_ptr<EventStageBattle> GetData() { return std::make_shared<EventStageBattle>(); }

    static constexpr std::string_view TableName = "EventStageBattle";
    void Reflection(const Quarn::Api::Response::User::EventStageBattle& record);

    std::int32_t EventId() const { return PrivateData.EventId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    std::int32_t StageMode() const { return PrivateData.StageMode; }
    std::shared_ptr<const SlotMap> Slot() const override { return m_Slot; }

private:
    std::shared_ptr<const SlotMap> m_Slot;
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::EventStageList);
QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::EventStageChallengeList);
QUARN_EXTERN_USER_RECORD_TABLE(Quarn::Domain::User::EventStageBattle);
