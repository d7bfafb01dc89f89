/*
 * Builds an enemy's skill list from its master rows, pairing each slot with the level passed for
 * that slot number.
 */
#include "src/Battle/Engine/Skill/EnemySkillGroup.h"

#include "src/Data/MasterModel/Skill/SkillTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"

#include <algorithm>

namespace Quarn::Domain::Skill {

EnemySkillGroup::EnemySkillGroup(std::int32_t unitId, std::int32_t level1, std::int32_t level2, std::int32_t level3) {
    const auto enemy = MasterModel::UnitEnemies::Get(unitId);
    if (!enemy) return;
    // A local copy, so sorting it leaves the table's own order alone. Slot numbers 3, 1, 4, 1
    // become 1, 1, 3, 4, and the row of slot 4 is then skipped.
    auto slots = MasterModel::EnemySkillGroups::GetInstance().Get(enemy->SkillGroupId);
    // Stable: rows of one slot keep their table order.
    std::stable_sort(slots.begin(), slots.end(),
                     [](const auto& a, const auto& b) { return a->SkillNumber < b->SkillNumber; });
    for (const auto& slot : slots) {
        std::int32_t level = 0;
        switch (slot->SkillNumber) {
        case 1:
            level = level1;
            break;
        case 2:
            level = level2;
            break;
        case 3:
            level = level3;
            break;
        default:
            continue;
        }
        // Checked before construction, so an incomplete slot leaves no gap or placeholder: later
        // skills move up, and an index in m_Skills need not match the slot number.
        if (!Skill::IsComplete(unitId, slot->SkillId, slot->SkillNumber, Units::Affiliation::Enemy)) continue;
        m_Skills.emplace_back(unitId, slot->SkillId, slot->SkillNumber, level, Units::Affiliation::Enemy, 0);
    }
}

} // namespace Quarn::Domain::Skill
