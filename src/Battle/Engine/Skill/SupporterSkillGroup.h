#pragma once
// The skills of a unit another player lends: the slots of the unit's skill group
// (SkillGroups of its Units row), in table order, that the lender's record lists
// with a level (the first entry of the slot's skill number), at that level and
// released by the lent unit's rank. Slots the record does not list are left out.

#include "src/Battle/Engine/Skill/IGroup.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace Quarn::Domain::Skill {

class SupporterSkillGroup final : public IGroup {
public:
    // The level of one slot as the lender's record lists it.
    struct SkillLevel {
        std::int32_t SkillNumber = 0;
        std::int32_t Level = 0;
    };

    // A slot whose skill master data lacks is logged and left out.
    SupporterSkillGroup(std::int32_t unitId, std::int32_t unitRank, const std::vector<SkillLevel>& skillLevels);

    // From a supporter record of the rentable-supporter list: its
    // UnitDetail.UnitId, UnitDetail.Rank and the SkillNumber and SkillLevel of
    // each entry of UnitDetail.UnitSkills.
    template <class SupporterRecord>
    explicit SupporterSkillGroup(const SupporterRecord& supporter)
        : SupporterSkillGroup(supporter.UnitDetail.UnitId, supporter.UnitDetail.Rank,
                              LevelsOf(supporter.UnitDetail.UnitSkills)) {}

    const std::vector<Skill>& Skills() const override { return m_Skills; }

private:
    template <class UnitSkills>
    static std::vector<SkillLevel> LevelsOf(const UnitSkills& unitSkills) {
        std::vector<SkillLevel> levels;
        levels.reserve(std::size(unitSkills));
        for (const auto& skill : unitSkills) {
            levels.push_back(SkillLevel{skill.SkillNumber, skill.SkillLevel});
        }
        return levels;
    }

    std::vector<Skill> m_Skills;
};

} // namespace Quarn::Domain::Skill
