#include "src/Data/User/Wallet/EquipmentPieceList.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

namespace Quarn::Domain::User {

namespace {

const Usecase::UserTableRegistration<EquipmentPieceList> s_Registration{"EquipmentPieces"};

} // namespace

void EquipmentPiece::Reflection(const Quarn::Api::Response::User::EquipmentPiece& row) {
    PrivateData.EquipmentId = row.EquipmentId;
    PrivateData.Amount = row.Amount;
}

std::string EquipmentPieceList::GetTableName() const { return "EquipmentPieces"; }

std::shared_ptr<const EquipmentPiece> EquipmentPieceList::GetData(std::int32_t equipmentId) const {
    return FindRow([&](const EquipmentPiece& row) { return row.EquipmentId() == equipmentId; });
}

} // namespace Quarn::Domain::User
