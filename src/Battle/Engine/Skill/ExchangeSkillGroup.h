#pragma once
// The skills a unit would have as a preview (the exchange shop, a draw's unit
// detail): one skill per slot of the unit's skill group (SkillGroups of the Units
// row's SkillGroupId), in table order, all at one level and released by the rank
// of the player's own unit of that id (0 when the player does not own it).

#include "src/Battle/Engine/Skill/IGroup.h"

#include <cstdint>
#include <vector>

namespace Quarn::Domain::MasterModel {
class UnitsData;
} // namespace Quarn::Domain::MasterModel

namespace Quarn::Domain::Skill {

class ExchangeSkillGroup final : public IGroup {
public:
    // A slot whose skill master data lacks is logged and left out.
    ExchangeSkillGroup(const MasterModel::UnitsData& unitMaster, std::int32_t level);

    const std::vector<Skill>& Skills() const override { return m_Skills; }

private:
    std::vector<Skill> m_Skills;
};

} // namespace Quarn::Domain::Skill
