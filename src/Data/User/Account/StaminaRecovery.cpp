#include "src/Data/User/Account/StaminaRecovery.h"

namespace Quarn::Domain::User {} // namespace Quarn::Domain::User
