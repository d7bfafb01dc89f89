#include "src/Data/MasterModel/Unlock/UnlockSettings.h"

#include "src/Data/Master/Base/AbstractMasterJson.h"

namespace Quarn::Domain::MasterModel {

std::shared_ptr<const UnlockSettings::Data> UnlockSettings::Get(std::int32_t iUnlockSettingId) {
    return GetInstance().GetData(iUnlockSettingId);
}

} // namespace Quarn::Domain::MasterModel

template class App::AbstractMaster<Quarn::Domain::MasterModel::UnlockSettings,
                                   Quarn::Domain::MasterModel::UnlockSettingsData, std::int32_t>;
