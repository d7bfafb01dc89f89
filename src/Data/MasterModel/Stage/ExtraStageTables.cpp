// The special, survival and event stage tables.

#include "src/Data/MasterModel/Stage/EventStageTables.h"
#include "src/Data/MasterModel/Stage/SpecialStageTables.h"
#include "src/Data/MasterModel/Stage/SurvivalStageTables.h"
#include "src/Data/MasterModel/Unlock/UnlockSettings.h"

#include "src/Data/Master/Base/AbstractMasterJson.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"

#include <algorithm>
#include <cstdint>

namespace Quarn::Domain::MasterModel {

namespace {

// Ids come from outside: the level after the last int is no row rather than an
// overflow.
bool IsNext(int candidate, int current) {
    // Widening both sides first keeps the sum in range: after 2147483647 the sum is 2147483648,
    // which no int candidate equals, so the answer is false.
    return static_cast<std::int64_t>(candidate) == static_cast<std::int64_t>(current) + 1;
}

} // namespace

// ---- Special ----------------------------------------------------------------

std::string SpecialStagesData::StageName() const { return Engine::Format("貨幣 Lv.{0}", StageId); }

std::string SpecialStagesData::GetStageName() const { return Engine::Format("ステージ{0}", StageId); }

// Survival stages build their key in the same form, so level 3 here and survival stage 3 both read
// "stage_3"; the kind of stage is not part of the text.
std::string SpecialStagesData::GetUniqueKeyName() const { return Engine::Format("stage_{0}", StageId); }

RowLookup::RowPtr<SpecialStages::Data> SpecialStages::Get(int iStageId) { return GetInstance().GetData(iStageId); }

RowLookup::RowPtr<SpecialStages::Data> SpecialStages::GetNextStageData(int iStageId) {
    // Both searches below run over the list taken here, and both match on the StageId value, so
    // the result does not depend on levels being stored in ascending order.
    const auto rows = GetInstance().GetList();
    // Only the level exactly one higher counts. With levels 1, 2 and 4, asking after 2 finds no 3
    // and falls through to level 2 itself.
    if (auto next = RowLookup::First(rows, [&](const Data& row) { return IsNext(row.StageId, iStageId); })) {
        return next;
    }
    // A result whose StageId equals iStageId therefore means there is no further level, and null
    // means the level asked about is itself unknown.
    return RowLookup::First(rows, [&](const Data& row) { return row.StageId == iStageId; });
}

RowLookup::RowPtrList<SpecialStageEnemies::Data> SpecialStageEnemies::GetDataList(int iStageId) {
    // The rows are keyed by their own Id and a level can have several enemies, so this filters the
    // whole list instead of looking up a key.
    return RowLookup::All(GetInstance().GetList(), [&](const Data& row) { return row.StageId == iStageId; });
}

RowLookup::RowPtr<SpecialStageResetSettings::Data> SpecialStageResetSettings::Get(int iStep) {
    // The table's key is Step, not Id, so iStep goes straight to the key lookup.
    return GetInstance().GetData(iStep);
}

RowLookup::RowPtr<SpecialStageResetSettings::Data> SpecialStageResetSettings::GetNextReset(int resetCount) {
    // The addition is done in 64 bits so that the largest int cannot overflow before the clamp. A
    // count of 0 gives step 1, 39 gives 40, 40 or more stays at 40, and -5 gives -4, which is
    // raised to 1. The clamped value fits an int, so the cast back loses nothing.
    const std::int64_t step = std::clamp<std::int64_t>(static_cast<std::int64_t>(resetCount) + 1, MinStep, MaxStep);
    return Get(static_cast<int>(step));
}

// ---- Survival ---------------------------------------------------------------

std::string SurvivalStagesData::StageName() const {
    // Code that handles stages of mixed kinds must know the kind before asking for this name,
    // since special and event stages return one here and this row throws.
    throw Engine::NotImplementedException("A survival stage has no stage name; use GetStageName()");
}

// This is the hook behind IStages::ChapterId(), so reading the chapter through the interface
// throws here, whereas a special stage answers 1.
int SurvivalStagesData::ViewChapterId() const {
    throw Engine::NotImplementedException("A survival stage belongs to no chapter");
}

std::string SurvivalStagesData::GetStageName() const { return Engine::Format("ステージ{0}", StageId); }

// The mode is left out, so stage 3 reads "stage_3" in each of its modes.
std::string SurvivalStagesData::GetUniqueKeyName() const { return Engine::Format("stage_{0}", StageId); }

RowLookup::RowPtr<SurvivalStages::Data> SurvivalStages::Get(int stageId, int stageMode) {
    // Stage and mode together form the key, in that order. Both are ints, so swapped arguments
    // would compile and look up a different row.
    return GetInstance().GetData(Key(stageId, stageMode));
}

RowLookup::RowPtrList<SurvivalStageEnemies::Data> SurvivalStageEnemies::GetDataList(int iStageId, int iStageMode) {
    // Both parts must match: the same stage in another mode has its own enemy rows.
    return RowLookup::All(GetInstance().GetList(),
                          [&](const Data& row) { return row.StageId == iStageId && row.StageMode == iStageMode; });
}

std::string SurvivalLineupsData::GetUnlockText() const {
    // The row is fetched once and may be null, so both numbers fall back to 0 instead of being
    // read through a null pointer. A row with chapter 2 and stage 5 gives "第2章 その5クリアで解放".
    const auto unlock = UnlockSettings::Get(UnlockSettingId);
    const int chapterId = unlock ? unlock->ChapterId : 0;
    const int stageId = unlock ? unlock->StageId : 0;
    return Engine::Format("第{0}章 その{1}クリアで解放", chapterId, stageId);
}

RowLookup::RowPtr<SurvivalLineups::Data> SurvivalLineups::Get(int iStageMode) {
    return GetInstance().GetData(iStageMode);
}

// ---- Event ------------------------------------------------------------------

RowLookup::RowPtrList<EventStageScenarioSettings::Data>
EventStageScenarioSettings::GetDataList(int iEventId, int iStageId, int iStageMode) const {
    // Unlike the static GetDataList functions in this file, this one reads the list of the object
    // it is called on, so the caller chooses the table instance.
    return RowLookup::All(GetList(), [&](const Data& row) {
        return row.EventId == iEventId && row.StageId == iStageId && row.StageMode == iStageMode;
    });
}

std::string EventStagesData::StageName() const { return Engine::Format("イベント{0}_ステージ{1}", EventId, StageId); }

// The event id keeps stages of different events apart, as in "stage_7_2" for event 7, stage 2; the
// mode is not part of the text.
std::string EventStagesData::GetUniqueKeyName() const { return Engine::Format("stage_{0}_{1}", EventId, StageId); }

RowLookup::RowPtr<EventStages::Data> EventStages::Get(int iEventId, int iStageId, int iStageMode) {
    return GetInstance().GetData(Key(iEventId, iStageId, iStageMode));
}

// Progress stays inside one event and one mode. With stages 1 to 3, stage 2 leads to 3, and 3
// leads to itself because no stage 4 matches. A returned StageId equal to iStageId marks the end,
// and null means the stage asked about has no row either.
RowLookup::RowPtr<EventStages::Data> EventStages::GetNextStageData(int iEventId, int iStageId, int iStageMode) {
    const auto rows = GetInstance().GetList();
    if (auto next = RowLookup::First(rows, [&](const Data& row) {
            return row.EventId == iEventId && row.StageMode == iStageMode && IsNext(row.StageId, iStageId);
        })) {
        return next;
    }
    return RowLookup::First(rows, [&](const Data& row) {
        return row.EventId == iEventId && row.StageMode == iStageMode && row.StageId == iStageId;
    });
}

RowLookup::RowPtrList<EventStages::Data> EventStages::GetStages(int iEventId, int iStageMode) {
    return RowLookup::All(GetInstance().GetList(),
                          [&](const Data& row) { return row.EventId == iEventId && row.StageMode == iStageMode; });
}

RowLookup::RowPtrList<EventStageEnemies::Data> EventStageEnemies::GetDataList(int iEventId, int iStageId,
                                                                              int iStageMode) {
    // All three ids must match, so a stage's modes each have their own set of enemies.
    return RowLookup::All(GetInstance().GetList(), [&](const Data& row) {
        return row.EventId == iEventId && row.StageId == iStageId && row.StageMode == iStageMode;
    });
}

std::string EventBossStagesData::StageName() const {
    throw Engine::NotImplementedException("An event boss stage's name is GetStageName()");
}

// This is the same text that EventStagesData gives from StageName(); here that function throws, so
// boss stage names have to be read from the row type and not through IStages.
std::string EventBossStagesData::GetStageName() const {
    return Engine::Format("イベント{0}_ステージ{1}", EventId, StageId);
}

std::string EventBossStagesData::GetUniqueKeyName() const { return Engine::Format("stage_{0}_{1}", EventId, StageId); }

RowLookup::RowPtr<EventBossStages::Data> EventBossStages::Get(int eventId, int stageId) {
    // A boss stage is keyed by event and stage alone; there is no mode to pass, unlike
    // EventStages::Get.
    return GetInstance().GetData(Key(eventId, stageId));
}

RowLookup::RowPtrList<EventBossStageEnemies::Data> EventBossStageEnemies::GetDataList(int iEventId, int iStageId) {
    return RowLookup::All(GetInstance().GetList(),
                          [&](const Data& row) { return row.EventId == iEventId && row.StageId == iStageId; });
}

} // namespace Quarn::Domain::MasterModel

namespace MM = Quarn::Domain::MasterModel;
// The header names the special stage tables in QUARN_EXTERN_MASTER_TABLE, and each needs its
// matching line here. The macros stand outside the namespace, which is why the alias is declared
// just above.
QUARN_INSTANTIATE_MASTER_TABLE(MM::SpecialStages);
QUARN_INSTANTIATE_MASTER_TABLE(MM::SpecialStageEnemies);
QUARN_INSTANTIATE_MASTER_TABLE(MM::SpecialStageResetSettings);
QUARN_INSTANTIATE_MASTER_TABLE(MM::SurvivalStages);
QUARN_INSTANTIATE_MASTER_TABLE(MM::SurvivalStageEnemies);
QUARN_INSTANTIATE_MASTER_TABLE(MM::SurvivalLineups);
QUARN_INSTANTIATE_MASTER_TABLE(MM::EventStageScenarioSettings);
QUARN_INSTANTIATE_MASTER_TABLE(MM::EventStageEnemies);
QUARN_INSTANTIATE_MASTER_TABLE(MM::EventBossStageEnemies);
QUARN_INSTANTIATE_TABLE(MM::EventStages);
QUARN_INSTANTIATE_TABLE(MM::EventBossStages);
