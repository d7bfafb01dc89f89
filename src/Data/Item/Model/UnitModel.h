#pragma once
// A unit as an item (the id is the unit's): named and described by its Units row
// (Name and Info; empty texts without a row), without icon or frame.

#include "src/Data/Item/Model/ItemModel.h"

#include <cstdint>

namespace Quarn::Domain::Item::Model {

class UnitModel final : public ItemModel {
public:
    explicit UnitModel(std::int32_t itemId) noexcept : ItemModel(MasterModel::ItemType::Unit, itemId) {}

    MasterModel::ItemType Type() const override { return MasterModel::ItemType::Unit; }
    std::string GetName() const override;
    std::string GetDescription() const override;
};

} // namespace Quarn::Domain::Item::Model
