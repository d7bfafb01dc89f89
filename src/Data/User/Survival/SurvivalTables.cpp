/*
 * Looks up the player's survival progress in the current table rows and rebuilds the battle's
 * position map with each record. The stage lists cache no answer: IsUnlocked asks GetLastStage
 * each time, which walks all rows again. So a merge or replacement of the table counts from the
 * next call on.
 */
#include "src/Data/User/Survival/SurvivalTables.h"

namespace Quarn::Domain::User {

std::shared_ptr<const SurvivalStage> SurvivalStageList::GetStage(std::int32_t stageMode, std::int32_t stageId) const {
    return FindRow([&](const SurvivalStage& row) { return row.StageMode() == stageMode && row.StageId() == stageId; });
}

std::shared_ptr<const DaySurvivalStageChallenge> DaySurvivalStageChallengeList::GetStage(std::int32_t stageMode,
                                                                                         std::int32_t stageId) const {
    return FindRow(
        [&](const DaySurvivalStageChallenge& row) { return row.StageMode() == stageMode && row.StageId() == stageId; });
}

std::shared_ptr<const DaySurvivalStageChallenge>
DaySurvivalStageChallengeList::GetLastStage(std::int32_t iStageMode) const {
    // The last of the lineup's rows after a stable ascending sort by StageId.
    std::shared_ptr<const DaySurvivalStageChallenge> last;
    for (const auto& row : *m_Rows) {
        // With >= a later row of an equal StageId takes over, as in the stable sort. Ids 2, 5, 3,
        // 5 end on the second 5.
        if (row->StageMode() == iStageMode && (!last || row->StageId() >= last->StageId())) {
            last = row;
        }
    }
    return last;
}

// Exactly one stage per lineup passes. With 3 as the highest cleared today, 4 gives true, while 3
// and 5 give false.
bool DaySurvivalStageChallengeList::IsUnlocked(std::int32_t stageMode, std::int32_t stageId) const {
    const auto last = GetLastStage(stageMode);
    if (!last) {
        return stageId == 1;
    }
    // In 64 bits: a server stage id of INT32_MAX must not wrap.
    return static_cast<std::int64_t>(stageId) == static_cast<std::int64_t>(last->StageId()) + 1;
}

bool DaySurvivalStageUnitLockList::ExistUnit(std::int32_t unitId) const {
    return FindRow([&](const DaySurvivalStageUnitLock& row) { return row.UnitId() == unitId; }) != nullptr;
}

// This overload hides the base's, so the base is called by name. The map is replaced, not edited:
// a holder of the earlier Slot() keeps the old positions.
void SurvivalStageBattle::Reflection(const Quarn::Api::Response::User::SurvivalStageBattle& record) {
    UserRecordTable::Reflection(record);
    m_Slot = MakeSlotMap(record);
}

std::vector<std::int32_t> SurvivalStageBattle::BossValueList() const {
    return {PrivateData.BossValue1, PrivateData.BossValue2, PrivateData.BossValue3, PrivateData.BossValue4,
            PrivateData.BossValue5};
}

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::SurvivalStageList);
QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::DaySurvivalStageChallengeList);
QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::DaySurvivalStageUnitLockList);
QUARN_INSTANTIATE_USER_RECORD_TABLE(Quarn::Domain::User::SurvivalStageBattle);
QUARN_INSTANTIATE_USER_RECORD_TABLE(Quarn::Domain::User::SurvivalChallengeLast);
QUARN_INSTANTIATE_USER_RECORD_TABLE(Quarn::Domain::User::DayShopSurvivalMedalResetsCount);
