/*
 * Builds an allied unit's skills by joining the unit's master skill slots with the levels the
 * player has reached; an unknown unit gives an empty group.
 */
#include "src/Battle/Engine/Skill/AllySkillGroup.h"

#include "src/Data/MasterModel/Skill/SkillTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/User/Unit/UserUnitSkills.h"

namespace Quarn::Domain::Skill {

AllySkillGroup::AllySkillGroup(std::int32_t unitId) {
    const auto unit = MasterModel::Units::Get(unitId);
    if (!unit) return;
    const auto userSkills = User::UserUnitSkills::Instance();
    const auto slots = MasterModel::SkillGroups::GetInstance().Get(unit->SkillGroupId);
    m_Skills.reserve(slots.size());
    for (const auto& slot : slots) {
        const auto owned = userSkills->Get(unitId, slot->SkillNumber);
        // A skill without a user record counts as level 1.
        const std::int32_t level = owned ? owned->SkillLevel() : 1;
        // Incomplete skills are left out, so with three slots and the second incomplete,
        // m_Skills[1] holds the third.
        if (!Skill::IsComplete(unitId, slot->SkillId, slot->SkillNumber, Units::Affiliation::Ally)) continue;
        m_Skills.emplace_back(unitId, slot->SkillId, slot->SkillNumber, level, Units::Affiliation::Ally);
    }
}

} // namespace Quarn::Domain::Skill
