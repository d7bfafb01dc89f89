#pragma once
// Prize-item cost steps of the exchange shop. The master data loader never
// downloads or stores this table, so it holds no rows at run time and a lookup
// in it finds nothing.

#include "src/Data/Master/Base/AbstractMaster.h"

#include <cstdint>

namespace Quarn::Domain::MasterModel {

class ShopPrizeItemCostSettingsData final : public App::IHavePrimaryKey<std::int32_t> {
public:
    std::int32_t ShopPrizeItemCostSettingId = 0;
    std::int32_t Step = 0;
    std::int32_t UseCost = 0;

    std::int32_t GetId() const { return Id; }
    std::int32_t GetPrimaryKey() const override { return Id; }
    static constexpr auto Fields() {
        return App::FieldList(
            App::Field{"Id", &ShopPrizeItemCostSettingsData::Id},
            App::Field{"ShopPrizeItemCostSettingId", &ShopPrizeItemCostSettingsData::ShopPrizeItemCostSettingId},
            App::Field{"Step", &ShopPrizeItemCostSettingsData::Step},
            App::Field{"UseCost", &ShopPrizeItemCostSettingsData::UseCost});
    }

private:
    std::int32_t Id = 0;
};

class ShopPrizeItemCostSettings final
    : public App::AbstractMaster<ShopPrizeItemCostSettings, ShopPrizeItemCostSettingsData, std::int32_t> {
public:
    std::string GetTableName() const override { return "ShopPrizeItemCostSettings"; }
};

} // namespace Quarn::Domain::MasterModel

QUARN_EXTERN_MASTER_TABLE(Quarn::Domain::MasterModel::ShopPrizeItemCostSettings);
