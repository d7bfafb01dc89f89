#pragma once
// The item model of an item kind and id, and how many of an item the player holds
// now (read from the user tables at each call). Main thread only.

#include "src/Data/Item/IItemKey.h"
#include "src/Data/Item/Model/IItemModel.h"

#include <cstdint>
#include <memory>

namespace Quarn::Item::Translator {

class ItemModelTranslator {
public:
    ItemModelTranslator() = delete;

    static std::shared_ptr<Domain::Item::Model::IItemModel> GetItemModel(const Domain::Item::IItemKey& itemKey);
    // A new model of the kind; none, with a logged error, for gacha tickets and
    // values that are no kind.
    static std::shared_ptr<Domain::Item::Model::IItemModel> GetItemModel(Domain::MasterModel::ItemType itemType,
                                                                         std::int32_t itemId);

    // Never throws: a kind or id the player cannot hold logs an error and gives 0,
    // a row the player does not have counts as 0. Diamonds: id 0 all, 1 the free
    // part, 2 the paid part. A negative count (which consistent server data never
    // holds) gives 0 rather than an enormous unsigned number.
    static std::uint64_t GetHaveAmount(Domain::MasterModel::ItemType itemType, std::int32_t itemId);
};

} // namespace Quarn::Item::Translator
