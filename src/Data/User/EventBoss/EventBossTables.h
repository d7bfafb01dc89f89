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

struct EventBossStageData {
    std::int32_t EventId = 0;
    std::int32_t StageId = 0;
    // Above 0: cleared, for the boss-stage unlock rules.
    std::int32_t ClearRank = 0;
};

class EventBossStage final : public Usecase::AbstractUserData<EventBossStageData> {
public:
    EventBossStage() = default;
    explicit EventBossStage(const Quarn::Api::Response::User::EventBossStage& row) { Reflection(row); }

    void Reflection(const Quarn::Api::Response::User::EventBossStage& row);

    std::int32_t EventId() const { return PrivateData.EventId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    std::int32_t ClearRank() const { return PrivateData.ClearRank; }
};

class EventBossStageList final
    : public EventBossStageTable<EventBossStageList, EventBossStage, Quarn::Api::Response::User::EventBossStage> {
public:
    std::string GetTableName() const override;
};

// ---- EventBossStageBattles --------------------------------------------------

struct EventBossStageBattleData {
    std::int32_t EventId = 0;
    std::int32_t StageId = 0;
    std::int32_t Status = 0;
    std::string BattleStartDate;
    std::int32_t Slot1 = 0;
    std::int32_t Slot2 = 0;
    std::int32_t Slot3 = 0;
    std::int32_t Slot4 = 0;
    std::int32_t Slot5 = 0;
    std::int32_t Slot6 = 0;
    std::int32_t BossValue1 = 0;
    std::int32_t BossValue2 = 0;
    std::int32_t BossValue3 = 0;
    std::int32_t BossValue4 = 0;
    std::int32_t BossValue5 = 0;
};

// A boss stage's running battle. Unlike the other battle records, a row made
// without a record already has its six positions, all empty, so a stage without
// a battle still offers a deck.
class EventBossStageBattle final : public Usecase::AbstractUserData<EventBossStageBattleData>,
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
    std::int32_t Slot1() const { return PrivateData.Slot1; }
    std::int32_t Slot2() const { return PrivateData.Slot2; }
    std::int32_t Slot3() const { return PrivateData.Slot3; }
    std::int32_t Slot4() const { return PrivateData.Slot4; }
    std::int32_t Slot5() const { return PrivateData.Slot5; }
    std::int32_t Slot6() const { return PrivateData.Slot6; }
    std::int32_t BossValue1() const { return PrivateData.BossValue1; }
    std::int32_t BossValue2() const { return PrivateData.BossValue2; }
    std::int32_t BossValue3() const { return PrivateData.BossValue3; }
    std::int32_t BossValue4() const { return PrivateData.BossValue4; }
    std::int32_t BossValue5() const { return PrivateData.BossValue5; }

private:
    std::shared_ptr<const SlotMap> m_Slot;
};

class EventBossStageBattleList final : public EventBossStageTable<EventBossStageBattleList, EventBossStageBattle,
                                                                  Quarn::Api::Response::User::EventBossStageBattle> {
public:
    static constexpr std::string_view PayloadTypeName = "Api.Response.User.EventBossStageBattle";

    std::string GetTableName() const override;
};

// ---- EventBossStageChallenges -----------------------------------------------

struct EventBossStageChallengeData {
    std::int32_t EventId = 0;
    std::int32_t StageId = 0;
    // As the server counts them, against the stage's challenge limit.
    std::int32_t ChallengeCount = 0;
};

class EventBossStageChallenge final : public Usecase::AbstractUserData<EventBossStageChallengeData> {
public:
    EventBossStageChallenge() = default;
    explicit EventBossStageChallenge(const Quarn::Api::Response::User::EventBossStageChallenge& row) {
        Reflection(row);
    }

    void Reflection(const Quarn::Api::Response::User::EventBossStageChallenge& row);

    std::int32_t EventId() const { return PrivateData.EventId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    std::int32_t ChallengeCount() const { return PrivateData.ChallengeCount; }
};

class EventBossStageChallengeList final
    : public EventBossStageTable<EventBossStageChallengeList, EventBossStageChallenge,
                                 Quarn::Api::Response::User::EventBossStageChallenge> {
public:
    std::string GetTableName() const override;
};

// ---- AchievementEventBosses -------------------------------------------------

struct AchievementEventBossData {
    std::int32_t EventId = 0;
    std::int32_t StageId = 0;
    // Kept as received; no rule of the client reads it.
    std::int32_t ClearCount = 0;
    // One-kill clears; skipping the stage is offered from the skip threshold on
    // (no row: 0).
    std::int32_t OneKillCount = 0;
};

class AchievementEventBoss final : public Usecase::AbstractUserData<AchievementEventBossData> {
public:
    AchievementEventBoss() = default;
    explicit AchievementEventBoss(const Quarn::Api::Response::User::AchievementEventBoss& row) { Reflection(row); }

    void Reflection(const Quarn::Api::Response::User::AchievementEventBoss& row);

    std::int32_t EventId() const { return PrivateData.EventId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    std::int32_t ClearCount() const { return PrivateData.ClearCount; }
    std::int32_t OneKillCount() const { return PrivateData.OneKillCount; }
};

class AchievementEventBossList final : public EventBossStageTable<AchievementEventBossList, AchievementEventBoss,
                                                                  Quarn::Api::Response::User::AchievementEventBoss> {
public:
    std::string GetTableName() const override;
};

} // namespace Quarn::Domain::User
