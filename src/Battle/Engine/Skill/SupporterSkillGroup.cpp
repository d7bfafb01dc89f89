/*
 * Joins the slots of a unit's skill group with the levels a lender lists for them. A unit without
 * a Units row gives an empty group.
 */
#include "src/Battle/Engine/Skill/SupporterSkillGroup.h"

#include "src/Data/MasterModel/Skill/SkillTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"

#include <algorithm>

namespace Quarn::Domain::Skill {

SupporterSkillGroup::SupporterSkillGroup(std::int32_t unitId, std::int32_t unitRank,
                                         const std::vector<SkillLevel>& skillLevels) {
    const auto unit = MasterModel::Units::Get(unitId);
    if (!unit) return;
    for (const auto& slot : MasterModel::SkillGroups::GetInstance().Get(unit->SkillGroupId)) {
        const auto listed = std::find_if(skillLevels.begin(), skillLevels.end(), [&](const SkillLevel& entry) {
            return entry.SkillNumber == slot->SkillNumber;
        });
        if (listed == skillLevels.end()) continue;
        if (!Skill::IsComplete(unitId, slot->SkillId, slot->SkillNumber, Units::Affiliation::Ally)) continue;
        // The lender's rank is handed over explicitly, because the constructor without a rank
        // would look up the player's own unit of that id.
        m_Skills.emplace_back(unitId, slot->SkillId, slot->SkillNumber, listed->Level, Units::Affiliation::Ally,
                              unitRank);
    }
}

} // namespace Quarn::Domain::Skill
