/*
 * Keeps a list's filter and sort choices as preference entries and reads them back. Each filter
 * spreads over one boolean entry per enum member, while the sort and the order take one integer
 * entry each. A getter and its saver share a key constant from the header, so changing a constant
 * moves both and leaves earlier choices unread.
 */
#include "src/Data/Unit/CharaFilterSortHelper.h"

#include "src/App/SaveData/PlayerPrefsUtil.h"

#include "engine/base/Format.h"

#include <cstdint>

namespace Quarn::Domain::Chara {

namespace {

using Quarn::Application::SaveData::PlayerPrefsUtil;

// Formats the member's number rather than its name: 将軍, which is 1, gives "SOLDIER_TYPE_1".
template <class Enum>
std::string Key(std::string_view format, Enum member) {
    return Engine::Format(format, static_cast<std::int32_t>(member));
}

} // namespace

// The types are listed by hand, so a new SoldierType has to be added here to be read back; the
// bound 最大値 is left out.
std::map<SoldierType, bool> CharaFilterSortHelper::GetNowSoldierFilter() {
    std::map<SoldierType, bool> filter;
    for (const SoldierType type :
         {SoldierType::将軍, SoldierType::将, SoldierType::兵, SoldierType::軍師, SoldierType::特殊}) {
        filter[type] = PlayerPrefsUtil::GetBool(Key(SOLDIER_TYPE_KEY, type), true);
    }
    return filter;
}

std::map<AttackType, bool> CharaFilterSortHelper::GetNowAttackTypeFilter() {
    std::map<AttackType, bool> filter;
    for (const AttackType type : {AttackType::Short, AttackType::Long}) {
        filter[type] = PlayerPrefsUtil::GetBool(Key(ATTACK_TYPE_KEY, type), true);
    }
    return filter;
}

SortType CharaFilterSortHelper::GetNowSortType() {
    // The cast checks nothing: a stored number that is no SortType reaches the caller as it is.
    return static_cast<SortType>(PlayerPrefsUtil::GetInt(SORT_TYPE_KEY, static_cast<std::int32_t>(SortType::レベル)));
}

OrderType CharaFilterSortHelper::GetNowOrderType() {
    return static_cast<OrderType>(
        PlayerPrefsUtil::GetInt(ORDER_TYPE_KEY, static_cast<std::int32_t>(OrderType::OrderByDescending)));
}

void CharaFilterSortHelper::SaveSoldierFilter(const std::map<SoldierType, bool>& filter) {
    // The flush waits for the end of the loop, so one covers the whole filter.
    for (const auto& [type, shown] : filter) PlayerPrefsUtil::SetBool(Key(SOLDIER_TYPE_KEY, type), shown);
    PlayerPrefsUtil::Save();
}

void CharaFilterSortHelper::SaveAttackTypeFilter(const std::map<AttackType, bool>& filter) {
    for (const auto& [type, shown] : filter) PlayerPrefsUtil::SetBool(Key(ATTACK_TYPE_KEY, type), shown);
    PlayerPrefsUtil::Save();
}

void CharaFilterSortHelper::SaveSortType(SortType type) {
    PlayerPrefsUtil::SetInt(SORT_TYPE_KEY, static_cast<std::int32_t>(type));
    PlayerPrefsUtil::Save();
}

void CharaFilterSortHelper::SaveOrderType(OrderType type) {
    PlayerPrefsUtil::SetInt(ORDER_TYPE_KEY, static_cast<std::int32_t>(type));
    PlayerPrefsUtil::Save();
}

} // namespace Quarn::Domain::Chara
