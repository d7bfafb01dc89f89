#pragma once
// The identity of an item: its kind and its id within that kind. Implemented by
// ItemKey, by the item models, by the owned-piece rows of the user tables and by
// the cell models of the screens that list items.

#include "src/Data/MasterModel/Item/ItemType.h"

#include <cstdint>

namespace Quarn::Domain::Item {

class IItemKey {
public:
    virtual ~IItemKey() = default;
    virtual MasterModel::ItemType Type() const = 0;
    virtual std::int32_t Id() const = 0;

protected:
    IItemKey() = default;
    IItemKey(const IItemKey&) = default;
    IItemKey& operator=(const IItemKey&) = default;
};

} // namespace Quarn::Domain::Item
