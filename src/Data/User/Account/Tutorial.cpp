/*
 * Updates the tutorial's step and running flag from a server record or on a reset.
 */
#include "src/Data/User/Account/Tutorial.h"

namespace Quarn::Domain::User {

void Tutorial::Reflection(const Quarn::Api::Response::User::Tutorial& record) {
    PrivateData.Status.SetValue(static_cast<eStatus>(record.Status));
    // Any number other than 1, such as 0 or 2, gives false.
    PrivateData.IsTutorial.SetValue(record.IsTutorial == 1);
}

void Tutorial::Clear() {
    PrivateData.IsTutorial.SetValue(true);
    PrivateData.Status.SetValue(eStatus::None);
}

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_RECORD_TABLE(Quarn::Domain::User::Tutorial);
