/*
 * Builds the three battle result bodies and turns each into named form fields for the request. The
 * constructors take strings and lists by value and move them into members, so a body owns its data
 * and does not depend on the battle scene's containers. GetPostData reads those members without
 * changing them, so a repeated call gives the same fields.
 */
#include "src/Api/Client/BattleResult/BattleResultPost.h"

#include "src/Api/Client/Common/PostFieldText.h"

#include <utility>

namespace Quarn::Api::Post {

using PostFieldText::Decimal;
using PostFieldText::JoinComma;

BattleResultPost::BattleResultPost(std::int32_t clearRank, std::string battleSupporterFriendId,
                                   std::int32_t battleSupporterSlot)
    : m_ClearRank(clearRank), m_BattleSupporterFriendId(std::move(battleSupporterFriendId)),
      m_BattleSupporterSlot(battleSupporterSlot) {}

// The friend id passes through as it stands while the numbers become text, so a result without a
// supporter still carries both supporter fields, as "" and "0".
FormFields BattleResultPost::GetPostData() const {
    return FormFields{{"ClearRank", Decimal(m_ClearRank)},
                      {"BattleSupporterFriendId", m_BattleSupporterFriendId},
                      {"BattleSupporterSlot", Decimal(m_BattleSupporterSlot)}};
}

EventBossBattleResultPost::EventBossBattleResultPost(std::int32_t clearRank, std::int32_t eventId, std::int32_t stageId,
                                                     std::vector<std::int32_t> bossValues)
    : m_ClearRank(clearRank), m_EventId(eventId), m_StageId(stageId), m_BossValues(std::move(bossValues)) {}

// Boss totals of 1200 and 0 go out as "1200,0"; only the position tells the bosses apart, so a
// zero must keep its place.
FormFields EventBossBattleResultPost::GetPostData() const {
    return FormFields{{"ClearRank", Decimal(m_ClearRank)},
                      {"EventId", Decimal(m_EventId)},
                      {"StageId", Decimal(m_StageId)},
                      {"BossValues", JoinComma(m_BossValues)}};
}

SurvivalBattleResultPost::SurvivalBattleResultPost(std::int32_t clearRank, std::vector<std::int32_t> bossValues,
                                                   std::vector<std::int32_t> deadUnitValues,
                                                   std::string battleSupporterFriendId,
                                                   std::int32_t battleSupporterSlot, std::int32_t isDeadBattleSupporter)
    : m_ClearRank(clearRank), m_BossValues(std::move(bossValues)), m_DeadUnitValues(std::move(deadUnitValues)),
      m_BattleSupporterFriendId(std::move(battleSupporterFriendId)), m_BattleSupporterSlot(battleSupporterSlot),
      m_IsDeadBattleSupporter(isDeadBattleSupporter) {}

// With units 4 and 9 and the supporter lost, LockMembers is "4,9" and IsLockBattleSupport is "1";
// without losses LockMembers is still sent, empty.
FormFields SurvivalBattleResultPost::GetPostData() const {
    return FormFields{{"ClearRank", Decimal(m_ClearRank)},
                      {"BossValues", JoinComma(m_BossValues)},
                      {"LockMembers", JoinComma(m_DeadUnitValues)},
                      {"BattleSupporterFriendId", m_BattleSupporterFriendId},
                      {"BattleSupporterSlot", Decimal(m_BattleSupporterSlot)},
                      {"IsLockBattleSupport", Decimal(m_IsDeadBattleSupporter)}};
}

} // namespace Quarn::Api::Post
