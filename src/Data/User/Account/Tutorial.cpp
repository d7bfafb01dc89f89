#include "src/Data/User/Account/Tutorial.h"

#include "src/Data/UserUpdate/UserTableRegistry.h"

namespace Quarn::Domain::User {

namespace {

const Usecase::UserTableRegistration<Tutorial> s_Registration{"Tutorial"};

} // namespace

std::string Tutorial::GetTableName() const { return "Tutorial"; }

void Tutorial::Reflection(const Quarn::Api::Response::User::Tutorial& record) {
    PrivateData.Status.SetValue(static_cast<eStatus>(record.Status));
    PrivateData.IsTutorial.SetValue(record.IsTutorial == 1);
}

void Tutorial::Clear() {
    PrivateData.IsTutorial.SetValue(true);
    PrivateData.Status.SetValue(eStatus::None);
}

} // namespace Quarn::Domain::User
