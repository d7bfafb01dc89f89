#pragma once
// The skills of an ally unit as the player has them: one skill per slot of the
// unit's skill group (SkillGroups of its Units row), in table order, at the
// player's level of that slot (1 when the player has none) and released by the
// rank of the player's unit of that id (0 when not owned).

#include "src/Battle/Engine/Skill/IGroup.h"

#include <cstdint>
#include <vector>

namespace Quarn::Domain::Skill {

class AllySkillGroup final : public IGroup {
public:
    // A unit without a Units row has no skills (Units logs the missing row); a
    // slot whose skill master data lacks is logged and left out.
    explicit AllySkillGroup(std::int32_t unitId);

    const std::vector<Skill>& Skills() const override { return m_Skills; }

private:
    std::vector<Skill> m_Skills;
};

} // namespace Quarn::Domain::Skill
