#include "src/Data/User/EventBoss/EventBossTables.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

namespace Quarn::Domain::User {

namespace {

const Usecase::UserTableRegistration<EventBossStageList> s_EventBossStagesRegistration{"EventBossStages"};
const Usecase::UserTableRegistration<EventBossStageBattleList> s_EventBossStageBattlesRegistration{
    "EventBossStageBattles"};
const Usecase::UserTableRegistration<EventBossStageChallengeList> s_EventBossStageChallengesRegistration{
    "EventBossStageChallenges"};
const Usecase::UserTableRegistration<AchievementEventBossList> s_AchievementEventBossesRegistration{
    "AchievementEventBosses"};

} // namespace

void EventBossStage::Reflection(const Quarn::Api::Response::User::EventBossStage& row) {
    PrivateData.EventId = row.EventId;
    PrivateData.StageId = row.StageId;
    PrivateData.ClearRank = row.ClearRank;
}

std::string EventBossStageList::GetTableName() const { return "EventBossStages"; }

EventBossStageBattle::EventBossStageBattle() : m_Slot(MakeSlotMap(PrivateData)) {}

void EventBossStageBattle::Reflection(const Quarn::Api::Response::User::EventBossStageBattle& row) {
    PrivateData.EventId = row.EventId;
    PrivateData.StageId = row.StageId;
    PrivateData.Status = row.Status;
    PrivateData.BattleStartDate = row.BattleStartDate;
    PrivateData.Slot1 = row.Slot1;
    PrivateData.Slot2 = row.Slot2;
    PrivateData.Slot3 = row.Slot3;
    PrivateData.Slot4 = row.Slot4;
    PrivateData.Slot5 = row.Slot5;
    PrivateData.Slot6 = row.Slot6;
    PrivateData.BossValue1 = row.BossValue1;
    PrivateData.BossValue2 = row.BossValue2;
    PrivateData.BossValue3 = row.BossValue3;
    PrivateData.BossValue4 = row.BossValue4;
    PrivateData.BossValue5 = row.BossValue5;
    // A map handed out before keeps the old positions.
    m_Slot = MakeSlotMap(row);
}

std::vector<std::int32_t> EventBossStageBattle::BossValueList() const {
    return {PrivateData.BossValue1, PrivateData.BossValue2, PrivateData.BossValue3, PrivateData.BossValue4,
            PrivateData.BossValue5};
}

std::string EventBossStageBattleList::GetTableName() const { return "EventBossStageBattles"; }

void EventBossStageChallenge::Reflection(const Quarn::Api::Response::User::EventBossStageChallenge& row) {
    PrivateData.EventId = row.EventId;
    PrivateData.StageId = row.StageId;
    PrivateData.ChallengeCount = row.ChallengeCount;
}

std::string EventBossStageChallengeList::GetTableName() const { return "EventBossStageChallenges"; }

void AchievementEventBoss::Reflection(const Quarn::Api::Response::User::AchievementEventBoss& row) {
    PrivateData.EventId = row.EventId;
    PrivateData.StageId = row.StageId;
    PrivateData.ClearCount = row.ClearCount;
    PrivateData.OneKillCount = row.OneKillCount;
}

std::string AchievementEventBossList::GetTableName() const { return "AchievementEventBosses"; }

} // namespace Quarn::Domain::User
