#pragma once
// The levels of the skills of the player's units, one row per unit and skill
// slot (SkillNumber). Rows are merged by (UnitId, SkillNumber), the key Get reads
// them by, so a slot whose skill changes keeps one row that holds the new skill.
// Clear installs a new, empty table as the instance. Main thread only.

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Quarn::Domain::User {

class UserUnitSkill final : public Usecase::UserRow<Quarn::Api::Response::User::UnitSkill> {
public:
    using UserRow::UserRow;

    // Master unit id of the owning unit.
    std::int32_t UnitId() const { return PrivateData.UnitId; }
    // Position of the skill in the unit's skill list.
    std::int32_t SkillNumber() const { return PrivateData.SkillNumber; }
    std::int32_t SkillId() const { return PrivateData.SkillId; }
    std::int32_t SkillLevel() const { return PrivateData.SkillLevel; }
};

class UserUnitSkills final
    : public Usecase::UserListTable<UserUnitSkills, UserUnitSkill, Quarn::Api::Response::User::UnitSkill> {
public:
    static constexpr std::string_view TableName = "UnitSkills";

    static bool IsSameRow(const UserUnitSkill& row, const Quarn::Api::Response::User::UnitSkill& wire) {
        return row.UnitId() == wire.UnitId && row.SkillNumber() == wire.SkillNumber;
    }

    // The first row of the unit's skill slot, or null.
    std::shared_ptr<const UserUnitSkill> Get(std::int32_t unitId, std::int32_t skillNumber) const;
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_LIST_TABLE(Quarn::Domain::User::UserUnitSkills);
