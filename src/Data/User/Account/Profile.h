#pragma once
// The player's profile: name, comment and favourite unit, each a reactive value.
// Clear empties them in place. Main thread only.

#include "src/Data/UserUpdate/UserTables.h"
#include "src/Data/UserUpdate/UserWireRows.h"

#include "engine/rx/ReactiveProperty.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quarn::Domain::User {

struct ProfileData {
    Rx::ReactiveProperty<std::string> Name;
    Rx::ReactiveProperty<std::string> Comment;
    Rx::ReactiveProperty<std::int32_t> FavoriteUnitId;
};

class Profile final : public Usecase::UserRecordTable<Profile, ProfileData, Quarn::Api::Response::User::Profile> {
public:
    static constexpr std::string_view TableName = "Profile";

    Rx::ReadOnlyReactiveProperty<std::string> Name() const { return PrivateData.Name; }
    Rx::ReadOnlyReactiveProperty<std::string> Comment() const { return PrivateData.Comment; }
    Rx::ReadOnlyReactiveProperty<std::int32_t> FavoriteUnitId() const { return PrivateData.FavoriteUnitId; }

    void Reflection(const Quarn::Api::Response::User::Profile& record);
    void Clear() override;
};

} // namespace Quarn::Domain::User

QUARN_EXTERN_USER_RECORD_TABLE(Quarn::Domain::User::Profile);
