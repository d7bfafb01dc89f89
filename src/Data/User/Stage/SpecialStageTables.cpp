#include "src/Data/User/Stage/SpecialStageTables.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

#include <algorithm>

namespace Quarn::Domain::User {

namespace {

const Usecase::UserTableRegistration<SpecialStageList> s_SpecialStagesRegistration{"SpecialStages"};
const Usecase::UserTableRegistration<SpecialStageBattle> s_SpecialStageBattleRegistration{"SpecialStageBattle"};
const Usecase::UserTableRegistration<SpecialStageChallengeList> s_SpecialStageChallengesRegistration{
    "SpecialStageChallenges"};

} // namespace

void SpecialStage::Reflection(const Quarn::Api::Response::User::SpecialStage& row) {
    PrivateData.StageId = row.StageId;
    PrivateData.ClearRank = row.ClearRank;
}

std::string SpecialStageList::GetTableName() const { return "SpecialStages"; }

std::shared_ptr<const SpecialStage> SpecialStageList::GetStage(std::int32_t stageId) const {
    return FindRow([&](const SpecialStage& row) { return row.StageId() == stageId; });
}

std::int32_t SpecialStageList::LastestStageId() const {
    if (m_Rows->empty()) {
        return 1;
    }
    const auto highest = std::max_element(m_Rows->begin(), m_Rows->end(),
                                          [](const auto& a, const auto& b) { return a->StageId() < b->StageId(); });
    return (*highest)->StageId();
}

void SpecialStageChallenge::Reflection(const Quarn::Api::Response::User::SpecialStageChallenge& row) {
    PrivateData.ResetCount = row.ResetCount;
    PrivateData.ChallengeCount = row.ChallengeCount;
}

std::string SpecialStageChallengeList::GetTableName() const { return "SpecialStageChallenges"; }

std::shared_ptr<const SpecialStageChallenge> SpecialStageChallengeList::GetStage() const {
    return m_Rows->empty() ? nullptr : m_Rows->front();
}

std::string SpecialStageBattle::GetTableName() const { return "SpecialStageBattle"; }

void SpecialStageBattle::Reflection(const Quarn::Api::Response::User::SpecialStageBattle& record) {
    PrivateData.Id = record.Id;
    PrivateData.StageId = record.StageId;
    PrivateData.Status = record.Status;
    PrivateData.Slot1 = record.Slot1;
    PrivateData.Slot2 = record.Slot2;
    PrivateData.Slot3 = record.Slot3;
    PrivateData.Slot4 = record.Slot4;
    PrivateData.Slot5 = record.Slot5;
    PrivateData.Slot6 = record.Slot6;
    m_Slot = MakeSlotMap(record);
}

} // namespace Quarn::Domain::User
