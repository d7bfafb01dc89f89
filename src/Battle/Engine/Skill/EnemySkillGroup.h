#pragma once
// The skills of an enemy: the slots 1, 2 and 3 of the enemy's skill group
// (EnemySkillGroups of its UnitEnemies row) in slot order, each at the level given
// for its slot. Enemy skills are always released.

#include "src/Battle/Engine/Skill/IGroup.h"

#include <cstdint>
#include <vector>

namespace Quarn::Domain::Skill {

class EnemySkillGroup final : public IGroup {
public:
    // Rows of other slot numbers are left out; rows of one slot keep their table
    // order. An enemy without a UnitEnemies row has no skills (the table logs it);
    // a slot whose skill master data lacks is logged and left out.
    EnemySkillGroup(std::int32_t unitId, std::int32_t level1, std::int32_t level2, std::int32_t level3);
    // No skills, without asking the tables: an enemy whose row is already known
    // to be missing.
    EnemySkillGroup() = default;

    const std::vector<Skill>& Skills() const override { return m_Skills; }

private:
    std::vector<Skill> m_Skills;
};

} // namespace Quarn::Domain::Skill
