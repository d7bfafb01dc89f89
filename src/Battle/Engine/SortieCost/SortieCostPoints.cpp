/*
 * Splits the level rows into three parallel lists ordered by level, then copies the current
 * level's entries into plain fields whenever the level changes. Levels are positions in that
 * order, so level L reads index L - 1 whatever number the row itself carries.
 */
#include "src/Battle/Engine/SortieCost/SortieCostPoints.h"

#include "src/App/Utility/MathUtil.h"

#include <algorithm>
#include <cstddef>

namespace AppBattle {

namespace {

std::int32_t EntryOrZero(const std::vector<std::int32_t>& entries, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return 0;
    return entries[static_cast<std::size_t>(index)];
}

} // namespace

SortieCostPoints::SortieCostPoints(std::vector<LevelRow> rows, const PartRate& chargeRate, const PartRate& limitRate) {
    std::stable_sort(rows.begin(), rows.end(), [](const LevelRow& a, const LevelRow& b) { return a.Level < b.Level; });
    for (const LevelRow& row : rows) {
        chargePoints.push_back(MathUtil::Multiply(row.ChargePoint, chargeRate.Normalized()));
        levelUpCosts.push_back(row.CostPoint);
        limitCosts.push_back(MathUtil::Multiply(row.MaxPoint, limitRate.Normalized()));
    }
    m_MaxLevel = static_cast<std::int32_t>(rows.size());
    m_level = 1;
    m_costPoint = 0;
    UpdatePoint();
}

// Leaves the held points alone and does not check the cost.
void SortieCostPoints::AddLevel() {
    if (m_level < m_MaxLevel) {
        ++m_level;
        UpdatePoint();
    }
}

void SortieCostPoints::UpdatePoint() {
    m_ChargePoint = EntryOrZero(chargePoints, m_level - 1);
    m_limit = EntryOrZero(limitCosts, m_level - 1);
    // Index m_level is the next level's row: with 3 rows, level 1 reads entry 1, while level 3
    // reads past the end and gets 0.
    m_LevelUpCost = EntryOrZero(levelUpCosts, m_level);
}

} // namespace AppBattle
