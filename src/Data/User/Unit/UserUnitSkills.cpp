/*
 * Finds a skill row by unit id and skill number together, as both must match; the result is null
 * when no row does.
 */
#include "src/Data/User/Unit/UserUnitSkills.h"

namespace Quarn::Domain::User {

std::shared_ptr<const UserUnitSkill> UserUnitSkills::Get(std::int32_t unitId, std::int32_t skillNumber) const {
    return FindRow(
        [&](const UserUnitSkill& row) { return row.UnitId() == unitId && row.SkillNumber() == skillNumber; });
}

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_LIST_TABLE(Quarn::Domain::User::UserUnitSkills);
