#pragma once
// The player's survival standing. Which day a row belongs to is the server's
// business: its responses replace or merge these tables, and the client drops a
// row only when a replacement leaves it out or on Clear.
//
// - SurvivalStageList: the stages ever cleared, (StageMode, StageId).
// - DaySurvivalStageChallengeList: the stages cleared today.
// - DaySurvivalStageUnitLockList: the units that may not join a survival team
//   again today.
// - SurvivalStageBattle: the current survival battle, its team and the damage
//   already dealt to the stage's bosses.
// - SurvivalChallengeLast: the lineup and state of the last challenge.
// - DayShopSurvivalMedalResetsCount: today's resets of the survival medal shop.
//
// Each Clear installs a new, empty object as the instance. Main thread only.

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

// ---- SurvivalStages ---------------------------------------------------------

class SurvivalStage final : public Usecase::UserRow<Quarn::Api::Response::User::SurvivalStage> {
public:
    using UserRow::UserRow;

    // The lineup the stage belongs to.
    std::int32_t StageMode() const { return PrivateData.StageMode; }
    // The stage within the lineup, from 1.
    std::int32_t StageId() const { return PrivateData.StageId; }
};

class SurvivalStageList final
    : public Usecase::UserListTable<SurvivalStageList, SurvivalStage, Quarn::Api::Response::User::SurvivalStage> {
public:
    static constexpr std::string_view PayloadTypeName = "Api.Response.User.SurvivalStage";

    static constexpr std::string_view TableName = "SurvivalStages";

    static bool IsSameRow(const SurvivalStage& row, const Quarn::Api::Response::User::SurvivalStage& wire) {
        return row.StageMode() == wire.StageMode && row.StageId() == wire.StageId;
    }

    // The first row of the stage, or null: never cleared.
    std::shared_ptr<const SurvivalStage> GetStage(std::int32_t stageMode, std::int32_t stageId) const;
};

// ---- DaySurvivalStageChallenges ---------------------------------------------

class DaySurvivalStageChallenge final : public Usecase::UserRow<Quarn::Api::Response::User::DaySurvivalStageChallenge> {
public:
    using UserRow::UserRow;

    std::int32_t StageMode() const { return PrivateData.StageMode; }
    std::int32_t StageId() const { return PrivateData.StageId; }
};

class DaySurvivalStageChallengeList final
    : public Usecase::UserListTable<DaySurvivalStageChallengeList, DaySurvivalStageChallenge,
                                    Quarn::Api::Response::User::DaySurvivalStageChallenge> {
public:
    static constexpr std::string_view PayloadTypeName = "Api.Response.User.DaySurvivalStageChallenge";

    static constexpr std::string_view TableName = "DaySurvivalStageChallenges";

    static bool IsSameRow(const DaySurvivalStageChallenge& row,
                          const Quarn::Api::Response::User::DaySurvivalStageChallenge& wire) {
        return row.StageMode() == wire.StageMode && row.StageId() == wire.StageId;
    }

    // The first row of the stage, or null: not cleared today.
    std::shared_ptr<const DaySurvivalStageChallenge> GetStage(std::int32_t stageMode, std::int32_t stageId) const;
    // The lineup's row of the highest StageId (among equal ones the last in list
    // order); null when the lineup has no row today.
    std::shared_ptr<const DaySurvivalStageChallenge> GetLastStage(std::int32_t iStageMode) const;
    // Whether the stage may be played today, as the survival screen marks it: the
    // stage after the lineup's last stage cleared today, or stage 1 while the
    // lineup has none.
    bool IsUnlocked(std::int32_t stageMode, std::int32_t stageId) const;
};

// ---- DaySurvivalStageUnitLocks ----------------------------------------------

class DaySurvivalStageUnitLock final : public Usecase::UserRow<Quarn::Api::Response::User::DaySurvivalStageUnitLock> {
public:
    using UserRow::UserRow;

    std::int32_t UnitId() const { return PrivateData.UnitId; }
};

class DaySurvivalStageUnitLockList final
    : public Usecase::UserListTable<DaySurvivalStageUnitLockList, DaySurvivalStageUnitLock,
                                    Quarn::Api::Response::User::DaySurvivalStageUnitLock> {
public:
    static constexpr std::string_view PayloadTypeName = "Api.Response.User.DaySurvivalStageUnitLock";

    static constexpr std::string_view TableName = "DaySurvivalStageUnitLocks";

    static bool IsSameRow(const DaySurvivalStageUnitLock& row,
                          const Quarn::Api::Response::User::DaySurvivalStageUnitLock& wire) {
        return row.UnitId() == wire.UnitId;
    }

    // Whether the owned unit of that master id is locked out of survival teams today.
    bool ExistUnit(std::int32_t unitId) const;
};

// ---- SurvivalStageBattle ----------------------------------------------------

// The current survival battle. No position map until the first delta that
// carries the record (the quest screen then offers no last survival deck).
class SurvivalStageBattle final
    : public Usecase::UserRecordTable<SurvivalStageBattle, Quarn::Api::Response::User::SurvivalStageBattle>,
      public QuestSelect::Model::ITeamDeck,
      public IBossStageBattle {
public:
    static constexpr std::string_view PayloadTypeName = "Api.Response.User.SurvivalStageBattle";

    static constexpr std::string_view TableName = "SurvivalStageBattle";
    void Reflection(const Quarn::Api::Response::User::SurvivalStageBattle& record);

    std::shared_ptr<const SlotMap> Slot() const override { return m_Slot; }
    std::vector<std::int32_t> BossValueList() const override;

    std::int32_t StageMode() const { return PrivateData.StageMode; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    // Kept as received; no rule of the client reads it.
    std::int32_t Status() const { return PrivateData.Status; }
    // Kept as received; no rule of the client reads it.
    const std::string& BattleStartDate() const { return PrivateData.BattleStartDate; }

private:
    std::shared_ptr<const SlotMap> m_Slot;
};

// ---- SurvivalChallengeLast --------------------------------------------------

class SurvivalChallengeLast final
    : public Usecase::UserRecordTable<SurvivalChallengeLast, Quarn::Api::Response::User::SurvivalChallengeLast> {
public:
    static constexpr std::string_view PayloadTypeName = "Api.Response.User.SurvivalChallengeLast";

    static constexpr std::string_view TableName = "SurvivalChallengeLast";

    // The lineup of the last challenge; 0 when there is none.
    std::int32_t StageMode() const { return PrivateData.StageMode; }
    Quarn::Api::Response::User::ChallengeStatus ChallengeStatus() const { return PrivateData.ChallengeStatus; }
};

// ---- DayShopSurvivalMedalResetsCount ----------------------------------------

struct DayShopSurvivalMedalResetsCountData {
    std::int32_t Count = 0;
};

class DayShopSurvivalMedalResetsCount final
    : public Usecase::UserRecordTable<DayShopSurvivalMedalResetsCount, DayShopSurvivalMedalResetsCountData,
                                      std::int32_t> {
public:
    static constexpr std::string_view TableName = "DayShopSurvivalMedalResetsCount";
    void Reflection(std::int32_t count) { PrivateData.Count = count; }

    std::int32_t Count() const { return PrivateData.Count; }
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::SurvivalStageList);
QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::DaySurvivalStageChallengeList);
QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::DaySurvivalStageUnitLockList);
QUARN_EXTERN_USER_RECORD_TABLE(Quarn::Domain::User::SurvivalStageBattle);
QUARN_EXTERN_USER_RECORD_TABLE(Quarn::Domain::User::SurvivalChallengeLast);
QUARN_EXTERN_USER_RECORD_TABLE(Quarn::Domain::User::DayShopSurvivalMedalResetsCount);
