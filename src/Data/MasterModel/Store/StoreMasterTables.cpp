/*
 * Finds store products by scanning the rows in table order, passing over those of other store
 * types, and instantiates the two store tables.
 */
#include "src/Data/MasterModel/Store/ShopPrizeItemCostSettings.h"
#include "src/Data/MasterModel/Store/StoreItems.h"

#include "src/Data/Master/Base/AbstractMasterJson.h"

namespace Quarn::Domain::MasterModel {

std::shared_ptr<const StoreItems::Data> StoreItems::GetData(std::string_view productId) const {
    for (const auto& row : m_list) {
        if (row->StoreType == ClientStoreType && row->ProductId == productId) {
            // Copying the shared pointer gives the caller a share in the row, which keeps it alive
            // independently of the table.
            return row;
        }
    }
    return nullptr;
}

std::vector<std::string> StoreItems::GetProductIds() const {
    std::vector<std::string> ids;
    for (const auto& row : m_list) {
        if (row->StoreType == ClientStoreType) {
            ids.push_back(row->ProductId);
        }
    }
    return ids;
}

} // namespace Quarn::Domain::MasterModel

QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::StoreItems);
QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::ShopPrizeItemCostSettings);
