#pragma once
// The player's progress on the story chapters: the stages cleared with their best
// rank (StageList), the challenge counters of limited stages (StageChallengeList)
// and the deck of the story battle last started (StageBattle). A story stage is
// (ChapterId, StageId, StageMode). Each Clear installs a new, empty table as the
// instance; whoever kept the old one keeps its old content, so features ask
// Instance() each time. Main thread only.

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

// ---- Stages -----------------------------------------------------------------

class Stage final : public Usecase::UserRow<Quarn::Api::Response::User::Stage> {
public:
    using UserRow::UserRow;

    std::int32_t ChapterId() const { return PrivateData.ChapterId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    std::int32_t StageMode() const { return PrivateData.StageMode; }
    // Best clear rank the server reported; 3 is the top rank.
    std::int32_t ClearRank() const { return PrivateData.ClearRank; }
};

// Rows stay in the order they first arrived (a merge appends new stages at the
// end, a replacement takes the payload's order): the latest-stage lookups read
// that order, not the stage numbers.
class StageList final : public Usecase::UserListTable<StageList, Stage, Quarn::Api::Response::User::Stage> {
public:
    static constexpr std::string_view TableName = "Stages";

    static bool IsSameRow(const Stage& row, const Quarn::Api::Response::User::Stage& wire) {
        return row.ChapterId() == wire.ChapterId && row.StageId() == wire.StageId && row.StageMode() == wire.StageMode;
    }

    // The first row of the stage, or null.
    std::shared_ptr<const Stage> GetStage(std::int32_t chapterId, std::int32_t stageId,
                                          QuestSelect::Data::StageMode stageMode) const;
    std::shared_ptr<const Stage> GetStage(std::int32_t chapterId, std::int32_t stageId, std::int32_t stageMode) const;
    // A new list of the chapter's rows of that mode, in list order.
    std::vector<std::shared_ptr<const Stage>> GetsChapterStageList(std::int32_t chapterId,
                                                                   std::int32_t stageMode) const;
    // The table's own row list (not a copy).
    std::shared_ptr<const Rows> GetAllClearedStages() const { return GetList(); }
    // The last row in list order of that mode; null when there is none.
    std::shared_ptr<const Stage> LatestStage(QuestSelect::Data::StageMode iStageMode) const;
    // The StageId of the last row in list order of that chapter, any mode; 1 when
    // the chapter has no row (an empty table included).
    std::int32_t LatestStageId(std::int32_t iChapterId) const;
};

// ---- StageChallenges --------------------------------------------------------

class StageChallenge final : public Usecase::UserRow<Quarn::Api::Response::User::StageChallenge> {
public:
    using UserRow::UserRow;

    std::int32_t ChapterId() const { return PrivateData.ChapterId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    std::int32_t StageMode() const { return PrivateData.StageMode; }
    // How often the player reset this stage's counter.
    std::int32_t ResetCount() const { return PrivateData.ResetCount; }
    // Challenges used, against the stage's ChallengeLimit (no row: none used).
    std::int32_t ChallengeCount() const { return PrivateData.ChallengeCount; }
};

class StageChallengeList final
    : public Usecase::UserListTable<StageChallengeList, StageChallenge, Quarn::Api::Response::User::StageChallenge> {
public:
    static constexpr std::string_view TableName = "StageChallenges";

    static bool IsSameRow(const StageChallenge& row, const Quarn::Api::Response::User::StageChallenge& wire) {
        return row.ChapterId() == wire.ChapterId && row.StageId() == wire.StageId && row.StageMode() == wire.StageMode;
    }

    // The first row of the stage, or null.
    std::shared_ptr<const StageChallenge> GetStage(std::int32_t chapterId, std::int32_t stageId,
                                                   std::int32_t stageMode) const;
};

// ---- StageBattle ------------------------------------------------------------

// The story stage and deck of the last started story battle; no position map
// until the first delta that carries it.
class StageBattle final : public Usecase::UserRecordTable<StageBattle, Quarn::Api::Response::User::StageBattle>,
                          public QuestSelect::Model::ITeamDeck {
public:
    // A new, empty record.
    static std::shared_ptr<StageBattle> GetData() { return std::make_shared<StageBattle>(); }

    static constexpr std::string_view TableName = "StageBattle";
    void Reflection(const Quarn::Api::Response::User::StageBattle& record);

    std::int32_t ChapterId() const { return PrivateData.ChapterId; }
    std::int32_t StageId() const { return PrivateData.StageId; }
    std::int32_t StageMode() const { return PrivateData.StageMode; }
    std::int32_t Slot1() const { return PrivateData.Slot1; }
    std::shared_ptr<const SlotMap> Slot() const override { return m_Slot; }

private:
    std::shared_ptr<const SlotMap> m_Slot;
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::StageList);
QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::StageChallengeList);
QUARN_EXTERN_USER_RECORD_TABLE(Quarn::Domain::User::StageBattle);
