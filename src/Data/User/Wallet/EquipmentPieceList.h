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

namespace Quarn::Domain::User {

struct EquipmentPieceData {
    std::int32_t EquipmentId = 0;
    std::int32_t Amount = 0;
};

// The stock of one equipment; as an item, kind Equipment with its id.
class EquipmentPiece final : public Usecase::AbstractUserData<EquipmentPieceData>, public Item::IItemKey {
public:
    EquipmentPiece() = default;
    explicit EquipmentPiece(const Quarn::Api::Response::User::EquipmentPiece& row) { Reflection(row); }

    void Reflection(const Quarn::Api::Response::User::EquipmentPiece& row);

    std::int32_t EquipmentId() const { return PrivateData.EquipmentId; }
    std::int32_t Amount() const { return PrivateData.Amount; }

    MasterModel::ItemType Type() const override { return MasterModel::ItemType::Equipment; }
    std::int32_t Id() const override { return PrivateData.EquipmentId; }
};

class EquipmentPieceList final
    : public Usecase::UserListTable<EquipmentPieceList, EquipmentPiece, Quarn::Api::Response::User::EquipmentPiece>,
      public IEquipmentPieceDataList {
public:
    std::string GetTableName() const override;

    static bool IsSameRow(const EquipmentPiece& row, const Quarn::Api::Response::User::EquipmentPiece& wire) {
        return row.EquipmentId() == wire.EquipmentId;
    }

    std::shared_ptr<const EquipmentPiece> GetData(std::int32_t equipmentId) const override;
};

} // namespace Quarn::Domain::User
