#pragma once
// A unit's skills as they would be after a strengthening: each skill of an
// existing group, in order, built anew (owned-unit rank, ally tables) at the
// pending level of its slot, or at its own level when the slot has none.

#include "src/Battle/Engine/Skill/IGroup.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Quarn::Domain::Skill {

class LevelUpSkillGroup final : public IGroup {
public:
    // skillLevels: skill number -> pending level.
    LevelUpSkillGroup(const IGroup& skillGroup, const std::map<std::int32_t, std::int32_t>& skillLevels);

    const std::vector<Skill>& Skills() const override { return m_Skills; }

private:
    std::vector<Skill> m_Skills;
};

} // namespace Quarn::Domain::Skill
