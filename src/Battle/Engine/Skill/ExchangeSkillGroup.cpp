/*
 * Builds a unit's preview skills from its skill group, passing one shared level to each slot and
 * keeping the order of the rows.
 */
#include "src/Battle/Engine/Skill/ExchangeSkillGroup.h"

#include "src/Data/MasterModel/Skill/SkillTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"

namespace Quarn::Domain::Skill {

ExchangeSkillGroup::ExchangeSkillGroup(const MasterModel::UnitsData& unitMaster, std::int32_t level) {
    const auto slots = MasterModel::SkillGroups::GetInstance().Get(unitMaster.SkillGroupId);
    m_Skills.reserve(slots.size());
    for (const auto& slot : slots) {
        // Skipped slots make the list shorter than the reserved size, so positions may differ from
        // slot numbers.
        if (!Skill::IsComplete(unitMaster.UnitId, slot->SkillId, slot->SkillNumber, Units::Affiliation::Ally)) continue;
        m_Skills.emplace_back(unitMaster.UnitId, slot->SkillId, slot->SkillNumber, level, Units::Affiliation::Ally);
    }
}

} // namespace Quarn::Domain::Skill
