#pragma once
// The choices of the unit lists: soldier type and attack range to filter by, the
// status to sort by and the order. Stored in the preference store as these numbers.

#include <cstdint>

namespace Quarn::Domain::Chara {

// The soldier-type alignments: a unit's soldier type is its alignment with an id
// below 100, and the filters compare that alignment's id with these values.
enum class SoldierType : std::int32_t {
    将軍 = 1,     // general
    将 = 2,       // commander
    兵 = 3,       // soldier
    軍師 = 4,     // strategist
    特殊 = 5,     // special
    最大値 = 100, // upper bound of the soldier-type ids
};

// A unit's attack range (the status row's AttackRangeType).
enum class AttackType : std::int32_t {
    Short = 1,
    Long = 2,
};

// The status a unit list is sorted by, and shows.
enum class SortType : std::int32_t {
    レベル = 0,
    戦力 = 1,       // strength
    覚醒 = 2,       // rank
    レアリティ = 3, // rarity
    攻撃力 = 4,     // attack
    HP = 5,         // maximum HP
    脚力 = 6,       // walking speed
    五十音順 = 7,   // name in kana order
    出撃pt = 8,     // sortie cost
};

enum class OrderType : std::int32_t {
    OrderByAscending = 0,
    OrderByDescending = 1,
};

} // namespace Quarn::Domain::Chara
