#include "src/Data/User/Account/StaminaRecovery.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

namespace Quarn::Domain::User {

namespace {

const Usecase::UserTableRegistration<StaminaRecovery> s_Registration{"DayStaminaRecoveryCount"};

} // namespace

std::string StaminaRecovery::GetTableName() const { return "DayStaminaRecoveryCount"; }

} // namespace Quarn::Domain::User
