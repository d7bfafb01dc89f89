/*
 * Answers questions about the level curve and the named limits from the loaded rows, and
 * instantiates the three player tables. The static functions go to the shared instance, while
 * GetCurrentExp and GetNeedExpForNextLevel read the object they are called on.
 */
#include "src/Data/MasterModel/Player/LimitSettings.h"
#include "src/Data/MasterModel/Player/PlayerLevelSettings.h"
#include "src/Data/MasterModel/Player/PlayerStaminaRecoverySettings.h"

#include "src/Data/Master/Base/AbstractMasterJson.h"

#include <limits>

namespace Quarn::Domain::MasterModel {

std::int32_t PlayerLevelSettings::Length() { return static_cast<std::int32_t>(GetInstance().m_list.size()); }

std::shared_ptr<const PlayerLevelSettings::Data> PlayerLevelSettings::GetData(std::int32_t level) {
    return GetInstance().Find(level);
}

// Visits every row, so table order does not matter. With Exp 0, 100 and 150 for levels 1 to 3, a
// total of 180 at level 2 gives 180 - 100 = 80.
std::int64_t PlayerLevelSettings::GetCurrentExp(std::int32_t nowLevel, std::int64_t nowTotalExp) const {
    std::int64_t completed = 0;
    for (const auto& row : m_list) {
        if (row->Level <= nowLevel) {
            completed += row->Exp;
        }
    }
    return nowTotalExp - completed;
}

std::int32_t PlayerLevelSettings::GetNeedExpForNextLevel(std::int32_t nowLevel) const {
    // The largest int has no successor: adding 1 to it below would overflow.
    if (nowLevel == std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    const auto next = Find(nowLevel + 1);
    return next ? next->Exp : 0;
}

const LimitSettings::Data* LimitSettings::FindByName(std::string_view name) const {
    for (const auto& row : m_list) {
        if (row->Name == name) {
            return row.get();
        }
    }
    return nullptr;
}

std::int64_t LimitSettings::Get(std::string_view iName) {
    const Data* row = GetInstance().FindByName(iName);
    return row != nullptr ? row->LimitValue : 0;
}

bool LimitSettings::Check(std::string_view iName) { return GetInstance().FindByName(iName) != nullptr; }

} // namespace Quarn::Domain::MasterModel

QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::PlayerLevelSettings);
QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::PlayerStaminaRecoverySettings);
QUARN_INSTANTIATE_MASTER_TABLE(Quarn::Domain::MasterModel::LimitSettings);
