#pragma once
// The answer of the account request: the account's identity, which the identity
// model takes over (Quarn::Domain::UserModel::User).

#include "src/Api/Response/JsonResponseBase.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Api::Response {

struct UserApiResponseUser {
    std::string UserId;
    std::string Uuid;
    // The identity hash of the uuid.
    std::string UidHash;
    // Not read by the client, and never logged.
    std::string Password;
    // A fake current time set by the server for testing, or empty.
    std::string FakeTime;
    // When the account was created.
    std::string CreatedAt;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"UserId", &UserApiResponseUser::UserId},
                              App::Field{"Uuid", &UserApiResponseUser::Uuid},
                              App::Field{"UidHash", &UserApiResponseUser::UidHash},
                              App::Field{"Password", &UserApiResponseUser::Password},
                              App::Field{"FakeTime", &UserApiResponseUser::FakeTime},
                              App::Field{"CreatedAt", &UserApiResponseUser::CreatedAt});
    }
};

struct UserApiResponseData {
    std::optional<UserApiResponseUser> User;

    static constexpr auto Fields() { return App::FieldList(App::Field{"User", &UserApiResponseData::User}); }
};

class UserApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    using UserApiResponseData = Response::UserApiResponseData;
    using UserApiResponseUser = Response::UserApiResponseUser;

    std::optional<UserApiResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &UserApiResponse::Result}));
    }

    // Never throws: a body that is not a readable answer gives an empty answer
    // marked unreadable, holding the body.
    static std::shared_ptr<ApiBase::Response::JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
