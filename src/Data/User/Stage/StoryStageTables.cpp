#include "src/Data/User/Stage/StoryStageTables.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

namespace Quarn::Domain::User {

namespace {

const Usecase::UserTableRegistration<StageList> s_StagesRegistration{"Stages"};
const Usecase::UserTableRegistration<StageBattle> s_StageBattleRegistration{"StageBattle"};
const Usecase::UserTableRegistration<StageChallengeList> s_StageChallengesRegistration{"StageChallenges"};

} // namespace

void Stage::Reflection(const Quarn::Api::Response::User::Stage& row) {
    PrivateData.ChapterId = row.ChapterId;
    PrivateData.StageId = row.StageId;
    PrivateData.StageMode = row.StageMode;
    PrivateData.ClearRank = row.ClearRank;
}

std::string StageList::GetTableName() const { return "Stages"; }

std::shared_ptr<const Stage> StageList::GetStage(std::int32_t chapterId, std::int32_t stageId,
                                                 QuestSelect::Data::StageMode stageMode) const {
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
    for (auto row = m_Rows->rbegin(); row != m_Rows->rend(); ++row) {
        if ((*row)->StageMode() == mode) {
            return *row;
        }
    }
    return nullptr;
}

std::int32_t StageList::LatestStageId(std::int32_t iChapterId) const {
    for (auto row = m_Rows->rbegin(); row != m_Rows->rend(); ++row) {
        if ((*row)->ChapterId() == iChapterId) {
            return (*row)->StageId();
        }
    }
    // Nothing cleared in that chapter yet: its first stage.
    return 1;
}

void StageChallenge::Reflection(const Quarn::Api::Response::User::StageChallenge& row) {
    PrivateData.ChapterId = row.ChapterId;
    PrivateData.StageId = row.StageId;
    PrivateData.StageMode = row.StageMode;
    PrivateData.ResetCount = row.ResetCount;
    PrivateData.ChallengeCount = row.ChallengeCount;
}

std::string StageChallengeList::GetTableName() const { return "StageChallenges"; }

std::shared_ptr<const StageChallenge> StageChallengeList::GetStage(std::int32_t chapterId, std::int32_t stageId,
                                                                   std::int32_t stageMode) const {
    return FindRow([&](const StageChallenge& row) {
        return row.ChapterId() == chapterId && row.StageId() == stageId && row.StageMode() == stageMode;
    });
}

std::string StageBattle::GetTableName() const { return "StageBattle"; }

void StageBattle::Reflection(const Quarn::Api::Response::User::StageBattle& record) {
    PrivateData.ChapterId = record.ChapterId;
    PrivateData.StageId = record.StageId;
    PrivateData.StageMode = record.StageMode;
    PrivateData.Slot1 = record.Slot1;
    PrivateData.Slot2 = record.Slot2;
    PrivateData.Slot3 = record.Slot3;
    PrivateData.Slot4 = record.Slot4;
    PrivateData.Slot5 = record.Slot5;
    PrivateData.Slot6 = record.Slot6;
    m_Slot = MakeSlotMap(record);
}

} // namespace Quarn::Domain::User
