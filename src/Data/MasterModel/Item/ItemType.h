#pragma once
// The kinds of the things the game hands out, charges or counts. On the wire and
// in master rows a kind is its value as a JSON number. There is no kind 0: a
// number that is no member is still carried as an ItemType (a cast keeps it), and
// each reader decides what to make of it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Domain::MasterModel {

enum class ItemType : std::int32_t {
    Diamond = 1,
    Coin = 2,
    Stamina = 3,
    PlayerExp = 4,
    Equipment = 5,
    UnitPiece = 6,
    PrizeItem = 7,
    Unit = 8,
    GachaTicket = 9,
    EventPoint = 10,
    BossTicket = 11,
    EquipmentBox = 12,
    SurvivalMedal = 13,
};

// Whether the value is one of the members above.
constexpr bool IsDefined(ItemType type) noexcept {
    const auto value = static_cast<std::int32_t>(type);
    return value >= static_cast<std::int32_t>(ItemType::Diamond) &&
           value <= static_cast<std::int32_t>(ItemType::SurvivalMedal);
}

// The member's name ("Diamond"); none for a value that is no member.
std::optional<std::string_view> GetName(ItemType type) noexcept;

// The member's name, or the number for a value that is no member ("14"), as log
// lines name a kind.
std::string ToString(ItemType type);

} // namespace Quarn::Domain::MasterModel
