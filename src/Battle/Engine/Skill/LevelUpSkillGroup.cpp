/*
 * Builds a second version of an existing group once, in the constructor, taking pending levels by
 * skill number. A skill that fails Skill::IsComplete is dropped, so the result can be shorter than
 * its source.
 */
#include "src/Battle/Engine/Skill/LevelUpSkillGroup.h"

namespace Quarn::Domain::Skill {

LevelUpSkillGroup::LevelUpSkillGroup(const IGroup& skillGroup,
                                     const std::map<std::int32_t, std::int32_t>& skillLevels) {
    m_Skills.reserve(skillGroup.Skills().size());
    for (const Skill& skill : skillGroup.Skills()) {
        const auto pending = skillLevels.find(skill.SkillNumber());
        // With a map of {2: 5}, skill number 2 is built at level 5 and skill number 1 keeps its
        // own level.
        const std::int32_t level = pending != skillLevels.end() ? pending->second : skill.Level();
        if (!Skill::IsComplete(skill.UnitId(), skill.SkillId(), skill.SkillNumber(), Units::Affiliation::Ally)) {
            continue;
        }
        m_Skills.emplace_back(skill.UnitId(), skill.SkillId(), skill.SkillNumber(), level, Units::Affiliation::Ally);
    }
}

} // namespace Quarn::Domain::Skill
