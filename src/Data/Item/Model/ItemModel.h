#pragma once
// The base of the item models. A model is built for one item key and holds no
// other state: it reads master data and fetches sprites on each call (sprites
// are cached per scene by the sprite loader), so it follows the tables as they
// change.
//
// By default the name and description are those of the item text row of the
// model's kind and id (empty when there is none), and there is no icon or frame.
//
// Main thread only.

#include "src/Data/Item/Model/IItemModel.h"

#include <cstdint>

namespace Quarn::Domain::Item::Model {

class ItemModel : public IItemModel {
public:
    ItemModel(MasterModel::ItemType type, std::int32_t id) noexcept : m_Type(type), m_Id(id) {}

    MasterModel::ItemType Type() const override { return m_Type; }
    std::int32_t Id() const override { return m_Id; }
    std::string GetName() const override;
    std::string GetDescription() const override;
    std::shared_ptr<Engine::Sprite> GetIcon() const override { return nullptr; }
    std::shared_ptr<Engine::Sprite> GetIconFrame() const override { return nullptr; }

protected:
    // The Name or Description of the item text row of (type, id), empty without one.
    static std::string InformationName(MasterModel::ItemType type, std::int32_t id);
    static std::string InformationDescription(MasterModel::ItemType type, std::int32_t id);

private:
    MasterModel::ItemType m_Type;
    std::int32_t m_Id;
};

} // namespace Quarn::Domain::Item::Model
