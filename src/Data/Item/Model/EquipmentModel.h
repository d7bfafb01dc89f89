#pragma once
// An equipment item. Its Equipments row is looked up once, when the model is
// built. Without a row the item is one still to come: named "???", described as
// planned, without an icon, in the frame of rank 0.

#include "src/Data/Item/Model/ItemModel.h"

#include <cstdint>
#include <memory>

namespace Quarn::Domain::MasterModel {
struct EquipmentsData;
} // namespace Quarn::Domain::MasterModel

namespace Quarn::Domain::Item::Model {

class EquipmentModel final : public ItemModel {
public:
    explicit EquipmentModel(std::int32_t itemId);

    MasterModel::ItemType Type() const override { return MasterModel::ItemType::Equipment; }
    // The row's Name, or "???".
    std::string GetName() const override;
    // "必要Lv{level}\n" and the equipment item text's description, or
    // "この装備は今後登場予定です" without a row.
    std::string GetDescription() const override;
    // "equipment_icon_{id}" of the equipment icon atlas, in the bundle of its
    // hundred ((id − 1) / 100); none without a row.
    std::shared_ptr<Engine::Sprite> GetIcon() const override;
    // The item frame of the row's rank (rank 0 without a row).
    std::shared_ptr<Engine::Sprite> GetIconFrame() const override;

    // The equipment's master row, or none.
    const std::shared_ptr<const MasterModel::EquipmentsData>& MasterData() const noexcept { return m_MasterData; }

    // The atlas suffix of the icon of an equipment id.
    static std::string IconAtlasSuffix(std::int32_t equipmentId);

private:
    std::shared_ptr<const MasterModel::EquipmentsData> m_MasterData;
};

} // namespace Quarn::Domain::Item::Model
