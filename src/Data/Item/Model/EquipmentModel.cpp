/*
 * Builds the texts and pictures of an equipment item from the master row that the constructor
 * fetched. The getters test that row first and fall back to a placeholder without it. Sprites are
 * asked of SpriteManager on each call, so the row is the one thing kept.
 */
#include "src/Data/Item/Model/EquipmentModel.h"

#include "src/Data/MasterModel/Unit/EquipmentTables.h"
#include "src/Data/Sprite/SpriteManager.h"
#include "src/Data/ValueObject/Rank.h"

#include "engine/assets/Sprite.h"
#include "engine/base/Format.h"

namespace Quarn::Domain::Item::Model {

EquipmentModel::EquipmentModel(std::int32_t itemId)
    : ItemModel(MasterModel::ItemType::Equipment, itemId),
      m_MasterData(MasterModel::Equipments::GetInstance().GetData(itemId, true)) {}

std::string EquipmentModel::GetName() const {
    if (!m_MasterData || m_MasterData->Name.empty()) return "???";
    return m_MasterData->Name;
}

std::string EquipmentModel::GetDescription() const {
    if (!m_MasterData) return "この装備は今後登場予定です";
    // The second line is the text of id 0, shared by all equipment; the required level is what
    // differs.
    return Engine::Format("必要Lv{0}\n{1}", m_MasterData->NeedUnitLevel,
                          InformationDescription(MasterModel::ItemType::Equipment, 0));
}

std::shared_ptr<Engine::Sprite> EquipmentModel::GetIcon() const {
    if (!m_MasterData) return nullptr;
    return SpriteManager::GetSprite(SpriteManager::Atlas::EquipmentIcon, Engine::Format("equipment_icon_{0}", Id()),
                                    IconAtlasSuffix(Id()), false, false);
}

std::shared_ptr<Engine::Sprite> EquipmentModel::GetIconFrame() const {
    const ValueObject::Rank rank(m_MasterData ? m_MasterData->Rank : 0);
    const auto& frame = rank.ItemFrame();
    return SpriteManager::GetSprite(frame.Atlas, frame.Name, "", false, false);
}

// Id 100 gives 99 / 100 = 0 and id 101 gives 100 / 100 = 1, hence
// "equipment_icon_1/equipment_icon_1". Subtracting in 64 bits keeps the lowest 32-bit id from
// overflowing.
std::string EquipmentModel::IconAtlasSuffix(std::int32_t equipmentId) {
    // Division truncating toward zero, so ids 1 .. 100 share bundle 0.
    const std::int32_t group = static_cast<std::int32_t>((static_cast<std::int64_t>(equipmentId) - 1) / 100);
    return Engine::Format("equipment_icon_{0}/equipment_icon_{1}", group, group);
}

} // namespace Quarn::Domain::Item::Model
