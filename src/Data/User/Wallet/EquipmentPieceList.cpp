/*
 * Finds the player's row of one equipment by handing FindRow a predicate that compares the row's
 * equipment id.
 */
#include "src/Data/User/Wallet/EquipmentPieceList.h"

namespace Quarn::Domain::User {

std::shared_ptr<const EquipmentPiece> EquipmentPieceList::GetData(std::int32_t equipmentId) const {
    return FindRow([&](const EquipmentPiece& row) { return row.EquipmentId() == equipmentId; });
}

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::EquipmentPieceList);
