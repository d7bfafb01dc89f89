#pragma once
// A counted item: its kind, its id within the kind and how many of it. Rows that
// hand items out (presents, rewards) read as items.

#include "src/Data/MasterModel/Item/ItemType.h"

#include <cstdint>

namespace Quarn::Domain {

class IItem {
public:
    virtual ~IItem() = default;
    virtual std::int32_t Id() const = 0;
    virtual MasterModel::ItemType Type() const = 0;
    virtual std::int32_t Amount() const = 0;

protected:
    IItem() = default;
    IItem(const IItem&) = default;
    IItem& operator=(const IItem&) = default;
};

} // namespace Quarn::Domain
