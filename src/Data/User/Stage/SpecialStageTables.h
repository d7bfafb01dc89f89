#pragma once
// The player's progress on the special stages (one series, always chapter 1): the
// stages cleared with their best rank (SpecialStageList), the one challenge
// counter that all special stages share (SpecialStageChallengeList) and the deck
// of the special battle last started (SpecialStageBattle). Each Clear installs a
// new, empty table as the instance. Main thread only.

#include "src/Data/User/Team/TeamSlot.h"

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include "src/Domain/QuestSelect/Model/ITeamDeck.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Quarn::Domain::User {

// ---- SpecialStages ----------------------------------------------------------

class SpecialStage final : public Usecase::UserRow<Quarn::Api::Response::User::SpecialStage> {
public:
    using UserRow::UserRow;

    std::int32_t StageId() const { return PrivateData.StageId; }
    std::int32_t ClearRank() const { return PrivateData.ClearRank; }
};

class SpecialStageList final
    : public Usecase::UserListTable<SpecialStageList, SpecialStage, Quarn::Api::Response::User::SpecialStage> {
public:
    static constexpr std::string_view TableName = "SpecialStages";

    static bool IsSameRow(const SpecialStage& row, const Quarn::Api::Response::User::SpecialStage& wire) {
        return row.StageId() == wire.StageId;
    }

    // The first row of the stage, or null.
    std::shared_ptr<const SpecialStage> GetStage(std::int32_t stageId) const;
    // The table's own row list (not a copy).
    std::shared_ptr<const Rows> GetAllClearedStages() const { return GetList(); }
    // The highest StageId of the table; 1 when it is empty.
    std::int32_t LastestStageId() const;
};

// ---- SpecialStageChallenges -------------------------------------------------

class SpecialStageChallenge final : public Usecase::UserRow<Quarn::Api::Response::User::SpecialStageChallenge> {
public:
    using UserRow::UserRow;

    // Counter resets used.
    std::int32_t ResetCount() const { return PrivateData.ResetCount; }
    // Challenges used, against the limit of the special stage at hand.
    std::int32_t ChallengeCount() const { return PrivateData.ChallengeCount; }
};

// One row, the counter of every special stage: a merge writes each wire row in
// turn into the first row (creating it when the table is empty), so the last
// wire row wins; a replacement keeps one row per wire row as any list does.
class SpecialStageChallengeList final
    : public Usecase::UserListTable<SpecialStageChallengeList, SpecialStageChallenge,
                                    Quarn::Api::Response::User::SpecialStageChallenge> {
public:
    static constexpr std::string_view TableName = "SpecialStageChallenges";

    // Without a key every wire row is the first row's.
    static bool IsSameRow(const SpecialStageChallenge&, const Quarn::Api::Response::User::SpecialStageChallenge&) {
        return true;
    }

    // The first row, or null when the table is empty.
    std::shared_ptr<const SpecialStageChallenge> GetStage() const;
};

// ---- SpecialStageBattle -----------------------------------------------------

// The last started special battle; Id and Status are kept as received. No
// position map until the first delta that carries the record.
class SpecialStageBattle final
    : public Usecase::UserRecordTable<SpecialStageBattle, Quarn::Api::Response::User::SpecialStageBattle>,
      public QuestSelect::Model::ITeamDeck {
public:
    // A new, empty record.
    static std::shared_ptr<SpecialStageBattle> GetData() { return std::make_shared<SpecialStageBattle>(); }

    static constexpr std::string_view TableName = "SpecialStageBattle";
    void Reflection(const Quarn::Api::Response::User::SpecialStageBattle& record);

    std::int32_t Id() const { return PrivateData.Id; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    std::int32_t Status() const { return PrivateData.Status; }
    std::shared_ptr<const SlotMap> Slot() const override { return m_Slot; }

private:
    std::shared_ptr<const SlotMap> m_Slot;
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::SpecialStageList);
QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::SpecialStageChallengeList);
QUARN_EXTERN_USER_RECORD_TABLE(Quarn::Domain::User::SpecialStageBattle);
