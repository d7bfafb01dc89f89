#pragma once
// The equipment the player holds, one row per equipment. Clear installs a new,
// empty table as the instance: whoever still holds the old one keeps its rows,
// so readers ask Instance() each time. Main thread only.

#include "src/Data/Item/IItemKey.h"
#include "src/Data/User/Wallet/IEquipmentPieceDataList.h"

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Quarn::Domain::User {

// The stock of one equipment; as an item, kind Equipment with its id.
class EquipmentPiece final : public Usecase::UserRow<Quarn::Api::Response::User::EquipmentPiece>,
                             public Item::IItemKey {
public:
    using UserRow::UserRow;

    std::int32_t EquipmentId() const { return PrivateData.EquipmentId; }
    std::int32_t Amount() const { return PrivateData.Amount; }

    MasterModel::ItemType Type() const override { return MasterModel::ItemType::Equipment; }
    std::int32_t Id() const override { return PrivateData.EquipmentId; }
};

class EquipmentPieceList final
    : public Usecase::UserListTable<EquipmentPieceList, EquipmentPiece, Quarn::Api::Response::User::EquipmentPiece>,
      public IEquipmentPieceDataList {
public:
    static constexpr std::string_view TableName = "EquipmentPieces";

    static bool IsSameRow(const EquipmentPiece& row, const Quarn::Api::Response::User::EquipmentPiece& wire) {
        return row.EquipmentId() == wire.EquipmentId;
    }

    std::shared_ptr<const EquipmentPiece> GetData(std::int32_t equipmentId) const override;
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::EquipmentPieceList);
