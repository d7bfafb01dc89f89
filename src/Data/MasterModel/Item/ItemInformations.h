/*
 * Declares the item text table, whose rows are keyed by the pair of kind and id, so the same
 * ItemId may occur under several kinds. A row builds its key from its own two fields and holds on
 * to it.
 */
#pragma once
// The names and descriptions of items, by item kind and id.

#include "src/Data/MasterModel/Item/ItemType.h"

#include "src/Data/Master/Base/AbstractMaster.h"
#include "src/Data/Master/Base/TupleKey.h"

#include <cstdint>
#include <string>

namespace Quarn::Domain::MasterModel {

class ItemInformationsData final : public App::IHavePrimaryKey<App::TupleKey<ItemType, std::int32_t>> {
public:
    using Key = App::TupleKey<MasterModel::ItemType, std::int32_t>;

    // The member hides the enum of the same name inside this class, hence the MasterModel::
    // qualifier.
    MasterModel::ItemType ItemType = MasterModel::ItemType::Diamond;
    std::int32_t ItemId = 0;
    std::string Name;
    std::string Description;

    // Returned by reference, so the key has to live in the row; the lambda supplies its value from
    // ItemType and ItemId.
    const Key& GetPrimaryKey() const override {
        return _uniqueKey.Get([this] { return Key(ItemType, ItemId); });
    }
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"ItemType", &ItemInformationsData::ItemType},
                              App::Field{"ItemId", &ItemInformationsData::ItemId},
                              App::Field{"Name", &ItemInformationsData::Name},
                              App::Field{"Description", &ItemInformationsData::Description});
    }

private:
    App::KeptKey<MasterModel::ItemType, std::int32_t> _uniqueKey;
};

class ItemInformations final
    : public App::AbstractMaster<ItemInformations, ItemInformationsData, ItemInformationsData::Key> {
public:
    std::string GetTableName() const override { return "ItemInformations"; }
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::ItemInformations);
