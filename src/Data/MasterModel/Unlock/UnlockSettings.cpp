/*
 * Looks up one unlock condition by id in the table's shared instance, and instantiates the table
 * template for these rows.
 */
#include "src/Data/MasterModel/Unlock/UnlockSettings.h"

#include "src/Data/Master/Base/AbstractMasterJson.h"

namespace Quarn::Domain::MasterModel {

std::shared_ptr<const UnlockSettings::Data> UnlockSettings::Get(std::int32_t iUnlockSettingId) {
    return GetInstance().GetData(iUnlockSettingId);
}

} // namespace Quarn::Domain::MasterModel

QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::UnlockSettings);
