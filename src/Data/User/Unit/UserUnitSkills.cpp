#include "src/Data/User/Unit/UserUnitSkills.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

namespace Quarn::Domain::User {

namespace {

const Usecase::UserTableRegistration<UserUnitSkills> s_Registration{"UnitSkills"};

} // namespace

void UserUnitSkill::Reflection(const Quarn::Api::Response::User::UnitSkill& record) {
    PrivateData.UnitId = record.UnitId;
    PrivateData.SkillNumber = record.SkillNumber;
    PrivateData.SkillId = record.SkillId;
    PrivateData.SkillLevel = record.SkillLevel;
}

std::string UserUnitSkills::GetTableName() const { return "UnitSkills"; }

std::shared_ptr<const UserUnitSkill> UserUnitSkills::Get(std::int32_t unitId, std::int32_t skillNumber) const {
    return FindRow(
        [&](const UserUnitSkill& row) { return row.UnitId() == unitId && row.SkillNumber() == skillNumber; });
}

} // namespace Quarn::Domain::User
