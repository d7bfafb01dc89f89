/*
 * Answers lookups on story stage rows by chapter, stage and mode, and rebuilds the last started
 * battle's position map with its record. The two "latest" lookups scan from the back and so rely
 * on newer rows standing later in the list; neither compares stage ids.
 */
#include "src/Data/User/Stage/StoryStageTables.h"

namespace Quarn::Domain::User {

std::shared_ptr<const Stage> StageList::GetStage(std::int32_t chapterId, std::int32_t stageId,
                                                 QuestSelect::Data::StageMode stageMode) const {
    // Casts the mode to the integer the rows carry and leaves the search to the other overload.
    return GetStage(chapterId, stageId, static_cast<std::int32_t>(stageMode));
}

std::shared_ptr<const Stage> StageList::GetStage(std::int32_t chapterId, std::int32_t stageId,
                                                 std::int32_t stageMode) const {
    return FindRow([&](const Stage& row) {
        return row.ChapterId() == chapterId && row.StageId() == stageId && row.StageMode() == stageMode;
    });
}

std::vector<std::shared_ptr<const Stage>> StageList::GetsChapterStageList(std::int32_t chapterId,
                                                                          std::int32_t stageMode) const {
    // Stays empty, never null, when the chapter has no row in that mode.
    std::vector<std::shared_ptr<const Stage>> stages;
    for (const auto& row : *m_Rows) {
        if (row->ChapterId() == chapterId && row->StageMode() == stageMode) {
            stages.push_back(row);
        }
    }
    return stages;
}

std::shared_ptr<const Stage> StageList::LatestStage(QuestSelect::Data::StageMode iStageMode) const {
    const auto mode = static_cast<std::int32_t>(iStageMode);
    // Chapter is not checked: the last row of the mode is returned whichever chapter it belongs
    // to.
    for (auto row = m_Rows->rbegin(); row != m_Rows->rend(); ++row) {
        if ((*row)->StageMode() == mode) {
            return *row;
        }
    }
    return nullptr;
}

std::int32_t StageList::LatestStageId(std::int32_t iChapterId) const {
    // Mode is not checked here, so a row of another mode can decide. If a chapter's rows are stage
    // 4 in one mode and then stage 2 in another, the result is 2. A result of 1 can mean either a
    // stage 1 row or no row at all.
    for (auto row = m_Rows->rbegin(); row != m_Rows->rend(); ++row) {
        if ((*row)->ChapterId() == iChapterId) {
            return (*row)->StageId();
        }
    }
    // Nothing cleared in that chapter yet: its first stage.
    return 1;
}

std::shared_ptr<const StageChallenge> StageChallengeList::GetStage(std::int32_t chapterId, std::int32_t stageId,
                                                                   std::int32_t stageMode) const {
    return FindRow([&](const StageChallenge& row) {
        return row.ChapterId() == chapterId && row.StageId() == stageId && row.StageMode() == stageMode;
    });
}

void StageBattle::Reflection(const Quarn::Api::Response::User::StageBattle& record) {
    UserRecordTable::Reflection(record);
    // The base call stores only the record, so the map has to be replaced here or Slot would keep
    // the previous battle's team.
    m_Slot = MakeSlotMap(record);
}

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::StageList);
QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::StageChallengeList);
QUARN_INSTANTIATE_USER_RECORD_TABLE(Quarn::Domain::User::StageBattle);
