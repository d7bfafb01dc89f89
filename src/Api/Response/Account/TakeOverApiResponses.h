#pragma once
// The answers of the three take-over requests: the issued password, the account
// a password belongs to, and the identity the device takes on.

#include "src/Api/Response/JsonResponseBase.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Api::Response {

// The newly issued take-over password, shown to the player; never logged.
class TakeOverApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    struct Response {
        std::string Password;
        static constexpr auto Fields() { return App::FieldList(App::Field{"Password", &Response::Password}); }
    };

    std::optional<Response> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &TakeOverApiResponse::Result}));
    }
    static std::shared_ptr<ApiBase::Response::JsonResponseBase> Parse(std::string_view text);
};

// The account to be taken over.
class TakeOverCheckApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    struct Response {
        int UserId = 0;
        static constexpr auto Fields() { return App::FieldList(App::Field{"UserId", &Response::UserId}); }
    };

    std::optional<Response> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &TakeOverCheckApiResponse::Result}));
    }
    static std::shared_ptr<ApiBase::Response::JsonResponseBase> Parse(std::string_view text);
};

// The identity the device takes on.
class TakeOverRunApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    struct Response {
        int UserId = 0;
        std::string Uuid;
        std::string UidHash;
        static constexpr auto Fields() {
            return App::FieldList(App::Field{"UserId", &Response::UserId}, App::Field{"Uuid", &Response::Uuid},
                                  App::Field{"UidHash", &Response::UidHash});
        }
    };

    std::optional<Response> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &TakeOverRunApiResponse::Result}));
    }
    static std::shared_ptr<ApiBase::Response::JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
