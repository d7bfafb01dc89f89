#pragma once
// The unit lists' last filter and sort choices, kept in the plain preference store
// so that every list opens with them. Booleans are stored as the integer 1 or 0
// and read as true only when the stored integer is exactly 1; an absent key reads
// as its default. Each save flushes the store at once. Main thread only.

#include "src/Data/Unit/CharaEnums.h"

#include <map>
#include <string_view>

namespace Quarn::Domain::Chara {

class CharaFilterSortHelper {
public:
    CharaFilterSortHelper() = delete;

    // {0}: the SoldierType number; 1 shown, 0 hidden; shown by default.
    static constexpr std::string_view SOLDIER_TYPE_KEY = "SOLDIER_TYPE_{0}";
    // {0}: the AttackType number; 1 shown, 0 hidden; shown by default.
    static constexpr std::string_view ATTACK_TYPE_KEY = "ATTACK_TYPE_{0}";
    // The SortType number; レベル by default.
    static constexpr std::string_view SORT_TYPE_KEY = "SORT_TYPE";
    // The OrderType number; descending by default.
    static constexpr std::string_view ORDER_TYPE_KEY = "ORDER_TYPE";

    // The soldier types 1 .. 5, in that order, each as stored.
    static std::map<SoldierType, bool> GetNowSoldierFilter();
    // Short and Long, each as stored.
    static std::map<AttackType, bool> GetNowAttackTypeFilter();
    static SortType GetNowSortType();
    static OrderType GetNowOrderType();

    // Write the map's entries in map order (entries the map lacks keep what is
    // stored), then flush.
    static void SaveSoldierFilter(const std::map<SoldierType, bool>& filter);
    static void SaveAttackTypeFilter(const std::map<AttackType, bool>& filter);
    static void SaveSortType(SortType type);
    static void SaveOrderType(OrderType type);
};

} // namespace Quarn::Domain::Chara
