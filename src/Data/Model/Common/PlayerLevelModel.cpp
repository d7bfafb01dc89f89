/*
 * Turns a level and a total experience into the gauge's fill share once, at construction, from the
 * shared level settings.
 */
#include "src/Data/Model/Common/PlayerLevelModel.h"

#include "src/Data/MasterModel/Player/PlayerLevelSettings.h"

#include <algorithm>

namespace Quarn::Model::Common {

PlayerLevelModel::PlayerLevelModel(std::int32_t iPlayerLevel, std::int32_t iTotalExp)
    : m_Level(iPlayerLevel), m_TotalExp(iTotalExp) {
    const auto& settings = Domain::MasterModel::PlayerLevelSettings::GetInstance();
    const std::int64_t current = settings.GetCurrentExp(iPlayerLevel, iTotalExp);
    const std::int32_t need = settings.GetNeedExpForNextLevel(iPlayerLevel);
    // Leaves before the division below, which would otherwise divide by zero.
    if (need == 0) {
        m_ExpProgress = 0.0f;
        return;
    }
    // Both sides become float first, since an integer division would drop the fraction: 30 of 120
    // gives 0.25.
    const float progress = static_cast<float>(current) / static_cast<float>(need);
    m_ExpProgress = std::clamp(progress, 0.0f, 1.0f);
}

} // namespace Quarn::Model::Common
