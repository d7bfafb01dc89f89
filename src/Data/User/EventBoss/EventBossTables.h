#pragma once
// The player's standing on an event's boss stages, each (EventId, StageId): the
// stages cleared with their rank (EventBossStageList), the running battle of each
// stage with its team and the damage already dealt to its bosses
// (EventBossStageBattleList), the challenges used (EventBossStageChallengeList)
// and the clear counts that unlock skipping a stage (AchievementEventBossList).
// Each Clear installs a new, empty table as the instance. Main thread only.

#include "src/Data/User/EventBoss/IBossStageBattle.h"
#include "src/Data/User/Team/TeamSlot.h"

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include "src/Domain/QuestSelect/Model/ITeamDeck.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Domain::User {

// The rows of the four tables are keyed, and looked up, by (EventId, StageId).
template <class TABLE, class ROW, class WIRE>
class EventBossStageTable : public Usecase::UserListTable<TABLE, ROW, WIRE> {
public:
    static bool IsSameRow(const ROW& row, const WIRE& wire) {
        return row.EventId() == wire.EventId && row.StageId() == wire.StageId;
    }

    // The first row of the stage, or null.
    std::shared_ptr<const ROW> GetStage(std::int32_t eventId, std::int32_t stageId) const {
        return this->FindRow([&](const ROW& row) { return row.EventId() == eventId && row.StageId() == stageId; });
    }
};

// ---- EventBossStages --------------------------------------------------------

class EventBossStage final : public Usecase::UserRow<Quarn::Api::Response::User::EventBossStage> {
public:
    using UserRow::UserRow;

    std::int32_t EventId() const { return PrivateData.EventId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    // Above 0: cleared, for the boss-stage unlock rules.
    std::int32_t ClearRank() const { return PrivateData.ClearRank; }
};

class EventBossStageList final
    : public EventBossStageTable<EventBossStageList, EventBossStage, Quarn::Api::Response::User::EventBossStage> {
public:
    static constexpr std::string_view TableName = "EventBossStages";
};

// ---- EventBossStageBattles --------------------------------------------------

// A boss stage's running battle. Unlike the other battle records, a row made
// without a record already has its six positions, all empty, so a stage without
// a battle still offers a deck.
class EventBossStageBattle final : public Usecase::UserRow<Quarn::Api::Response::User::EventBossStageBattle>,
                                   public QuestSelect::Model::ITeamDeck,
                                   public IBossStageBattle {
public:
    EventBossStageBattle();
    explicit EventBossStageBattle(const Quarn::Api::Response::User::EventBossStageBattle& row) { Reflection(row); }

    // Copies the record and installs a new position map.
    void Reflection(const Quarn::Api::Response::User::EventBossStageBattle& row);

    std::shared_ptr<const SlotMap> Slot() const override { return m_Slot; }
    std::vector<std::int32_t> BossValueList() const override;

    std::int32_t EventId() const { return PrivateData.EventId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    // Kept as received; no rule of the client reads it.
    std::int32_t Status() const { return PrivateData.Status; }
    // Kept as received; no rule of the client reads it.
    const std::string& BattleStartDate() const { return PrivateData.BattleStartDate; }

private:
    std::shared_ptr<const SlotMap> m_Slot;
};

class EventBossStageBattleList final : public EventBossStageTable<EventBossStageBattleList, EventBossStageBattle,
                                                                  Quarn::Api::Response::User::EventBossStageBattle> {
public:
    static constexpr std::string_view PayloadTypeName = "Api.Response.User.EventBossStageBattle";

    static constexpr std::string_view TableName = "EventBossStageBattles";
};

// ---- EventBossStageChallenges -----------------------------------------------

class EventBossStageChallenge final : public Usecase::UserRow<Quarn::Api::Response::User::EventBossStageChallenge> {
public:
    using UserRow::UserRow;

    std::int32_t EventId() const { return PrivateData.EventId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    // As the server counts them, against the stage's challenge limit.
    std::int32_t ChallengeCount() const { return PrivateData.ChallengeCount; }
};

class EventBossStageChallengeList final
    : public EventBossStageTable<EventBossStageChallengeList, EventBossStageChallenge,
                                 Quarn::Api::Response::User::EventBossStageChallenge> {
public:
    static constexpr std::string_view TableName = "EventBossStageChallenges";
};

// ---- AchievementEventBosses -------------------------------------------------

class AchievementEventBoss final : public Usecase::UserRow<Quarn::Api::Response::User::AchievementEventBoss> {
public:
    using UserRow::UserRow;

    std::int32_t EventId() const { return PrivateData.EventId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    // Kept as received; no rule of the client reads it.
    std::int32_t ClearCount() const { return PrivateData.ClearCount; }
    // One-kill clears; skipping the stage is offered from the skip threshold on
    // (no row: 0).
    std::int32_t OneKillCount() const { return PrivateData.OneKillCount; }
};

class AchievementEventBossList final : public EventBossStageTable<AchievementEventBossList, AchievementEventBoss,
                                                                  Quarn::Api::Response::User::AchievementEventBoss> {
public:
    static constexpr std::string_view TableName = "AchievementEventBosses";
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::EventBossStageList);
QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::EventBossStageBattleList);
QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::EventBossStageChallengeList);
QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::AchievementEventBossList);
