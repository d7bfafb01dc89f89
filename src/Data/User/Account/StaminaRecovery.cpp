/*
 * Holds the explicit instantiation matching the extern declaration in the header.
 */
#include "src/Data/User/Account/StaminaRecovery.h"

QUARN_INSTANTIATE_USER_RECORD_TABLE(Quarn::Domain::User::StaminaRecovery);
