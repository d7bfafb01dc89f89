/*
 * Finds a rank's skill level range by scanning a fixed table of ten rows and hands back a copy of
 * the row.
 */
#include "src/Data/Unit/SkillMaxLevelTable.h"

namespace Quarn::Domain::Chara {

const std::array<SkillMaxLevelTable::Data, 10>& SkillMaxLevelTable::Rows() {
    // Static storage keeps the returned reference valid after the call. Rank 3, for example,
    // covers 11 to 15.
    static constexpr std::array<Data, 10> s_Rows = {{
        {1, 1, 5},
        {2, 6, 10},
        {3, 11, 15},
        {4, 16, 20},
        {5, 21, 25},
        {6, 26, 30},
        {7, 31, 35},
        {8, 36, 40},
        {9, 41, 45},
        {10, 46, 50},
    }};
    return s_Rows;
}

std::optional<SkillMaxLevelTable::Data> SkillMaxLevelTable::GetData(std::int32_t iRank) {
    for (const Data& row : Rows()) {
        if (row.Rank == iRank) return row;
    }
    return std::nullopt;
}

} // namespace Quarn::Domain::Chara
