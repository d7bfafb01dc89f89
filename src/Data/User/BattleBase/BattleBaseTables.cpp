/*
 * Gives the two training-level record tables their template instantiations.
 */
#include "src/Data/User/BattleBase/BattleBaseTables.h"

QUARN_INSTANTIATE_USER_RECORD_TABLE(Quarn::Domain::User::BattleBase);
QUARN_INSTANTIATE_USER_RECORD_TABLE(Quarn::Domain::User::BattleStrategyAttack);
