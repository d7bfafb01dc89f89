#pragma once
// The read side of the player's equipment stock, as the strengthening screens
// see it.

#include <cstdint>
#include <memory>

namespace Quarn::Domain::User {

class EquipmentPiece;

class IEquipmentPieceDataList {
public:
    virtual ~IEquipmentPieceDataList() = default;
    // The player's row of that equipment, or null (none held).
    virtual std::shared_ptr<const EquipmentPiece> GetData(std::int32_t equipmentId) const = 0;
};

} // namespace Quarn::Domain::User
