#pragma once
// An item's kind and id as an immutable value. Two keys are equal when both their
// kinds and their ids are.

#include "src/Data/Item/IItemKey.h"

#include <cstdint>

namespace Quarn::Domain::Item {

class ItemKey final : public IItemKey {
public:
    ItemKey(MasterModel::ItemType itemType, std::int32_t itemId) noexcept : m_Type(itemType), m_Id(itemId) {}
    // The key of any other item identity.
    explicit ItemKey(const IItemKey& key) noexcept : m_Type(key.Type()), m_Id(key.Id()) {}

    ItemKey(const ItemKey&) = default;
    ItemKey& operator=(const ItemKey&) = default;

    MasterModel::ItemType Type() const override { return m_Type; }
    std::int32_t Id() const override { return m_Id; }

    friend bool operator==(const ItemKey& a, const ItemKey& b) noexcept {
        return a.m_Type == b.m_Type && a.m_Id == b.m_Id;
    }

private:
    MasterModel::ItemType m_Type;
    std::int32_t m_Id;
};

} // namespace Quarn::Domain::Item
