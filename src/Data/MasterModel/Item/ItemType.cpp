/*
 * Turns item kinds into text from a name array, with ToString falling back to the number where
 * GetName finds none.
 */
#include "src/Data/MasterModel/Item/ItemType.h"

#include <array>

namespace Quarn::Domain::MasterModel {

namespace {

// Indexed by value − 1.
constexpr std::array<std::string_view, 13> kNames = {
    "Diamond", "Coin",        "Stamina",    "PlayerExp",  "Equipment",    "UnitPiece",     "PrizeItem",
    "Unit",    "GachaTicket", "EventPoint", "BossTicket", "EquipmentBox", "SurvivalMedal",
};

} // namespace

std::optional<std::string_view> GetName(ItemType type) noexcept {
    if (!IsDefined(type)) {
        return std::nullopt;
    }
    // The check above must come first: kind 13 reads index 12, but 0 would become -1 and wrap to a
    // huge index.
    return kNames[static_cast<std::size_t>(static_cast<std::int32_t>(type) - 1)];
}

std::string ToString(ItemType type) {
    if (const auto name = GetName(type)) {
        return std::string(*name);
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

} // namespace Quarn::Domain::MasterModel
