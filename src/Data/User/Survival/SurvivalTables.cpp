#include "src/Data/User/Survival/SurvivalTables.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

namespace Quarn::Domain::User {

namespace {

const Usecase::UserTableRegistration<SurvivalStageBattle> s_SurvivalStageBattleRegistration{"SurvivalStageBattle"};
const Usecase::UserTableRegistration<SurvivalChallengeLast> s_SurvivalChallengeLastRegistration{
    "SurvivalChallengeLast"};
const Usecase::UserTableRegistration<DaySurvivalStageChallengeList> s_DaySurvivalStageChallengesRegistration{
    "DaySurvivalStageChallenges"};
const Usecase::UserTableRegistration<DaySurvivalStageUnitLockList> s_DaySurvivalStageUnitLocksRegistration{
    "DaySurvivalStageUnitLocks"};
const Usecase::UserTableRegistration<SurvivalStageList> s_SurvivalStagesRegistration{"SurvivalStages"};
const Usecase::UserTableRegistration<DayShopSurvivalMedalResetsCount> s_DayShopSurvivalMedalResetsCountRegistration{
    "DayShopSurvivalMedalResetsCount"};

} // namespace

void SurvivalStage::Reflection(const Quarn::Api::Response::User::SurvivalStage& row) {
    PrivateData.StageMode = row.StageMode;
    PrivateData.StageId = row.StageId;
}

std::string SurvivalStageList::GetTableName() const { return "SurvivalStages"; }

std::shared_ptr<const SurvivalStage> SurvivalStageList::GetStage(std::int32_t stageMode, std::int32_t stageId) const {
    return FindRow([&](const SurvivalStage& row) { return row.StageMode() == stageMode && row.StageId() == stageId; });
}

void DaySurvivalStageChallenge::Reflection(const Quarn::Api::Response::User::DaySurvivalStageChallenge& row) {
    PrivateData.StageMode = row.StageMode;
    PrivateData.StageId = row.StageId;
}

std::string DaySurvivalStageChallengeList::GetTableName() const { return "DaySurvivalStageChallenges"; }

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
        if (row->StageMode() == iStageMode && (!last || row->StageId() >= last->StageId())) {
            last = row;
        }
    }
    return last;
}

bool DaySurvivalStageChallengeList::IsUnlocked(std::int32_t stageMode, std::int32_t stageId) const {
    const auto last = GetLastStage(stageMode);
    if (!last) {
        return stageId == 1;
    }
    // In 64 bits: a server stage id of INT32_MAX must not wrap.
    return static_cast<std::int64_t>(stageId) == static_cast<std::int64_t>(last->StageId()) + 1;
}

void DaySurvivalStageUnitLock::Reflection(const Quarn::Api::Response::User::DaySurvivalStageUnitLock& row) {
    PrivateData.UnitId = row.UnitId;
}

std::string DaySurvivalStageUnitLockList::GetTableName() const { return "DaySurvivalStageUnitLocks"; }

bool DaySurvivalStageUnitLockList::ExistUnit(std::int32_t unitId) const {
    return FindRow([&](const DaySurvivalStageUnitLock& row) { return row.UnitId() == unitId; }) != nullptr;
}

std::string SurvivalStageBattle::GetTableName() const { return "SurvivalStageBattle"; }

void SurvivalStageBattle::Reflection(const Quarn::Api::Response::User::SurvivalStageBattle& record) {
    PrivateData.StageMode = record.StageMode;
    PrivateData.StageId = record.StageId;
    PrivateData.Status = record.Status;
    PrivateData.BattleStartDate = record.BattleStartDate;
    PrivateData.Slot1 = record.Slot1;
    PrivateData.Slot2 = record.Slot2;
    PrivateData.Slot3 = record.Slot3;
    PrivateData.Slot4 = record.Slot4;
    PrivateData.Slot5 = record.Slot5;
    PrivateData.Slot6 = record.Slot6;
    PrivateData.BossValue1 = record.BossValue1;
    PrivateData.BossValue2 = record.BossValue2;
    PrivateData.BossValue3 = record.BossValue3;
    PrivateData.BossValue4 = record.BossValue4;
    PrivateData.BossValue5 = record.BossValue5;
    m_Slot = MakeSlotMap(record);
}

std::vector<std::int32_t> SurvivalStageBattle::BossValueList() const {
    return {PrivateData.BossValue1, PrivateData.BossValue2, PrivateData.BossValue3, PrivateData.BossValue4,
            PrivateData.BossValue5};
}

std::string SurvivalChallengeLast::GetTableName() const { return "SurvivalChallengeLast"; }

void SurvivalChallengeLast::Reflection(const Quarn::Api::Response::User::SurvivalChallengeLast& record) {
    PrivateData.StageMode = record.StageMode;
    PrivateData.ChallengeStatus = record.ChallengeStatus;
}

std::string DayShopSurvivalMedalResetsCount::GetTableName() const { return "DayShopSurvivalMedalResetsCount"; }

} // namespace Quarn::Domain::User
