/*
 * Builds the position map and boss damage list that a stage's battle row offers to deck and health
 * readers, and instantiates the four boss-stage list tables.
 */
#include "src/Data/User/EventBoss/EventBossTables.h"

namespace Quarn::Domain::User {

// PrivateData belongs to a base class, so it is already constructed when the map is built from it.
EventBossStageBattle::EventBossStageBattle() : m_Slot(MakeSlotMap(PrivateData)) {}

void EventBossStageBattle::Reflection(const Quarn::Api::Response::User::EventBossStageBattle& row) {
    UserRow::Reflection(row);
    // A map handed out before keeps the old positions.
    m_Slot = MakeSlotMap(row);
}

std::vector<std::int32_t> EventBossStageBattle::BossValueList() const {
    // Position carries the meaning: index 0 is BossValue1, and zeros stay in so later bosses don't
    // shift.
    return {PrivateData.BossValue1, PrivateData.BossValue2, PrivateData.BossValue3, PrivateData.BossValue4,
            PrivateData.BossValue5};
}

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::EventBossStageList);
QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::EventBossStageBattleList);
QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::EventBossStageChallengeList);
QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::AchievementEventBossList);
