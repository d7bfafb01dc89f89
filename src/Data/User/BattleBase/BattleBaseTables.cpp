#include "src/Data/User/BattleBase/BattleBaseTables.h"

namespace Quarn::Domain::User {} // namespace Quarn::Domain::User
