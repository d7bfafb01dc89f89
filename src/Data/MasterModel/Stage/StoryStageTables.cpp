/*
 * Answers the questions asked of the story stage tables: a stage's display text and key, the row
 * for a chapter, stage and mode, the stage that follows it, and the enemies, rewards and scenes
 * that belong to it. Single rows come from key lookups, while groups come from filtering a table's
 * whole list. Drops take two steps, from a setting row to the reward rows it names. The static
 * functions read the shared table instances, so those must be filled before a lookup can find
 * anything.
 */
#include "src/Data/MasterModel/Stage/StoryStageTables.h"

#include "src/Data/Master/Base/AbstractMasterJson.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

#include <cstdint>

namespace Quarn::Domain::MasterModel {

namespace {

// The returned views point at string literals, so they stay valid after the call.
std::string_view ModeText(int stageMode) {
    switch (stageMode) {
    case 1:
        return "NORMAL";
    case 2:
        return "HARD";
    case 3:
        return "VERY HARD";
    default:
        return "";
    }
}

// Ids come from outside: the next stage or chapter of the last int is no row
// rather than an overflow.
bool IsNext(int candidate, int current) {
    return static_cast<std::int64_t>(candidate) == static_cast<std::int64_t>(current) + 1;
}

} // namespace

std::string StagesData::StageName() const {
    return Engine::Format("第{0}章 その{1} ({2})", ChapterId, StageId, ModeText(StageMode));
}

std::string StagesData::GetUniqueKeyName() const {
    // The key holds chapter, stage and mode in that order, and only the first two are used:
    // chapter 2, stage 3 gives "stage_2_3" in each mode.
    const Key& key = GetPrimaryKey();
    return Engine::Format("stage_{0}_{1}", std::get<0>(key), std::get<1>(key));
}

RowLookup::RowPtr<Stages::Data> Stages::Get(int iStageId, int iChapterId, int iStageMode) {
    // The parameters put the stage first but the key puts the chapter first. All are ints, so a
    // call in the wrong order compiles and finds a different row.
    return GetInstance().GetData(Key(iChapterId, iStageId, iStageMode));
}

RowLookup::RowPtr<Stages::Data> Stages::GetNextStageData(int iChapterId, int iStageId, int iStageMode) {
    const auto rows = GetInstance().GetList();
    if (auto next = RowLookup::First(rows, [&](const Data& row) {
            return row.ChapterId == iChapterId && row.StageMode == iStageMode && IsNext(row.StageId, iStageId);
        })) {
        return next;
    }
    // Reached when the chapter has no following stage in this mode. The whole next chapter is
    // collected so that a chapter lacking stage 1 can be told from no chapter at all: the former
    // returns null, the latter ends the story.
    const auto nextChapter = RowLookup::All(
        rows, [&](const Data& row) { return IsNext(row.ChapterId, iChapterId) && row.StageMode == iStageMode; });
    if (!nextChapter.empty()) {
        for (const auto& row : nextChapter) {
            if (row->StageId == 1) {
                return row;
            }
        }
        return nullptr;
    }
    Engine::Log::Info("これ以上ストーリーは無いよ！");
    // At the end of the story the current stage leads to itself, or to null if it has no row.
    return Get(iStageId, iChapterId, iStageMode);
}

RowLookup::RowPtrList<StageEnemies::Data> StageEnemies::GetDataList(int iChapterId, int iStageId, int iStageMode) {
    return RowLookup::All(GetInstance().GetList(), [&](const Data& row) {
        return row.ChapterId == iChapterId && row.StageId == iStageId && row.StageMode == iStageMode;
    });
}

RowLookup::RowPtrList<StageFirstRewardGroups::Data> StageFirstRewardGroups::GetDataList(int iFirstRewardGroupId) {
    return RowLookup::All(GetInstance().GetList(),
                          [&](const Data& row) { return row.FirstRewardGroupId == iFirstRewardGroupId; });
}

RowLookup::RowPtrList<StageMainRewards::Data> StageMainRewards::GetDropList(int iMainRewardSettingId) {
    RowLookup::RowPtrList<Data> slots;
    const auto setting = StageMainRewardSettings::GetInstance().GetData(iMainRewardSettingId);
    if (!setting) {
        return slots;
    }
    for (const int rewardId : setting->GetRewardIds()) {
        // An id of 0 is kept as a null slot, while an id without a reward row is dropped. Ids 5, 0
        // and 9 with no row for 9 give row 5 and a null, so callers must check each slot.
        if (rewardId == 0) {
            slots.push_back(nullptr);
        } else if (auto reward = GetInstance().GetData(rewardId)) {
            slots.push_back(std::move(reward));
        }
    }
    return slots;
}

RowLookup::RowPtrList<StageScenarioSettings::Data> StageScenarioSettings::GetDataList(int iChapterId, int iStageId,
                                                                                      int iStageMode) const {
    // Reads this object's own list, not the shared instance.
    return RowLookup::All(GetList(), [&](const Data& row) {
        return row.ChapterId == iChapterId && row.StageId == iStageId && row.StageMode == iStageMode;
    });
}

} // namespace Quarn::Domain::MasterModel

QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::Chapters);
QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::Stages);
QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::StageEnemies);
QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::StageFirstRewardGroups);
QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::StageMainRewardSettings);
QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::StageMainRewards);
QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::StageSubRewardGroups);
QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::StageScenarioSettings);
QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::WaveSettings);
