#pragma once
// The pieces of a unit (the id is the unit's). Named and described by the unit
// piece item text, a format whose {0} is the unit's name.

#include "src/Data/Item/Model/ItemModel.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Quarn::Domain::Item::Model {

class UnitPieceModel final : public ItemModel {
public:
    explicit UnitPieceModel(std::int32_t itemId) noexcept : ItemModel(MasterModel::ItemType::UnitPiece, itemId) {}

    MasterModel::ItemType Type() const override { return MasterModel::ItemType::UnitPiece; }
    std::string GetName() const override;
    std::string GetDescription() const override;
    // "unit_piece_icon_{id}" of the unit piece icon atlas, in the bundle of its
    // hundred ((id − 1) / 100).
    std::shared_ptr<Engine::Sprite> GetIcon() const override;

    // The same sprite through the asynchronous loader, which downloads a missing
    // bundle first; the callback (none allowed) hears the sprite or none.
    void AsyncGetIcon(std::function<void(std::shared_ptr<Engine::Sprite>)> callback) const;

    static std::string IconName(std::int32_t unitId);
    static std::string IconAtlasSuffix(std::int32_t unitId);
};

} // namespace Quarn::Domain::Item::Model
