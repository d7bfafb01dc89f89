/*
 * Sets the player's name, comment and favourite unit one after another, so code reacting to one
 * change may still read old values of those set later.
 */
#include "src/Data/User/Account/Profile.h"

namespace Quarn::Domain::User {

void Profile::Reflection(const Quarn::Api::Response::User::Profile& record) {
    PrivateData.Name.SetValue(record.Name);
    PrivateData.Comment.SetValue(record.Comment);
    PrivateData.FavoriteUnitId.SetValue(record.FavoriteUnitId);
}

void Profile::Clear() {
    PrivateData.Name.SetValue(std::string());
    PrivateData.Comment.SetValue(std::string());
    PrivateData.FavoriteUnitId.SetValue(0);
}

} // namespace Quarn::Domain::User

QUARN_INSTANTIATE_USER_RECORD_TABLE(Quarn::Domain::User::Profile);
