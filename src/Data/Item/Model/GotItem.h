#pragma once
// An item just obtained (the dialog of a unit exchange announces one): its key,
// its model, an icon with the amount obtained and the amount held afterwards.

#include "src/Data/Item/ItemKey.h"
#include "src/Data/Item/Model/IItemModel.h"
#include "src/Data/Item/Model/ItemIconModel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quarn::Domain::Item::Model {

class GotItem {
public:
    GotItem(const Item::ItemKey& iItemKey, std::int32_t iAmount, std::uint64_t iHaveAmount);

    const Item::ItemKey& ItemKey() const noexcept { return m_ItemKey; }
    // The factory's model of the key; none for a kind without one.
    const std::shared_ptr<IItemModel>& ItemModel() const noexcept { return m_ItemModel; }
    const ItemIconWithAmountModel& ItemIconWithAmount() const noexcept { return m_ItemIconWithAmount; }
    std::uint64_t HaveAmount() const noexcept { return m_HaveAmount; }
    // The model's name (read now); empty for a kind without a model.
    std::string ItemName() const;

private:
    Item::ItemKey m_ItemKey;
    std::shared_ptr<IItemModel> m_ItemModel;
    ItemIconWithAmountModel m_ItemIconWithAmount;
    std::uint64_t m_HaveAmount;
};

} // namespace Quarn::Domain::Item::Model
