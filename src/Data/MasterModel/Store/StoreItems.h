#pragma once
// The products of the paid-currency store, one row per product and store. This
// client sells the products of store type 2 (ClientStoreType); rows of other
// types belong to other stores and are never offered.

#include "src/Data/Master/Base/AbstractMaster.h"
#include "src/Data/Master/Base/TupleKey.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Domain::MasterModel {

class StoreItemsData final : public App::IHavePrimaryKey<App::TupleKey<std::int32_t, std::int32_t>> {
public:
    // (StoreType, StoreItemId).
    using Key = App::TupleKey<std::int32_t, std::int32_t>;

    std::int32_t StoreItemId = 0;
    // The store the product belongs to.
    std::int32_t StoreType = 0;
    // The platform store's product id.
    std::string ProductId;
    std::int32_t Price = 0;
    std::int32_t Name = 0;
    // Paid and free currency granted.
    std::int32_t PaidDiamond = 0;
    std::int32_t FreeDiamond = 0;

    const Key& GetPrimaryKey() const override {
        return _uniqueKey.Get([this] { return Key(StoreType, StoreItemId); });
    }
    static constexpr auto Fields() {
        return App::FieldList(App::Field{"StoreItemId", &StoreItemsData::StoreItemId},
                              App::Field{"StoreType", &StoreItemsData::StoreType},
                              App::Field{"ProductId", &StoreItemsData::ProductId},
                              App::Field{"Price", &StoreItemsData::Price}, App::Field{"Name", &StoreItemsData::Name},
                              App::Field{"PaidDiamond", &StoreItemsData::PaidDiamond},
                              App::Field{"FreeDiamond", &StoreItemsData::FreeDiamond});
    }

private:
    App::KeptKey<std::int32_t, std::int32_t> _uniqueKey;
};

class StoreItems final : public App::AbstractMaster<StoreItems, StoreItemsData, StoreItemsData::Key> {
public:
    static constexpr std::int32_t ClientStoreType = 2;

    using App::AbstractTable<StoreItems, StoreItemsData, StoreItemsData::Key>::GetData;

    std::string GetTableName() const override { return "StoreItems"; }

    // The first row of this client's store, in table order, whose ProductId is
    // exactly productId; null when there is none.
    std::shared_ptr<const Data> GetData(std::string_view productId) const;
    // The ProductId of every row of this client's store, in table order: what the
    // platform store is initialised with.
    std::vector<std::string> GetProductIds() const;
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::StoreItems);
