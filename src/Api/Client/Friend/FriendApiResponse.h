#pragma once
// The answers of the friend endpoints. Each is the answer envelope with its
// `Result`, which is absent when the answer does not carry one.

#include "src/Api/Client/Friend/FriendRecords.h"
#include "src/Api/Response/JsonResponseBase.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response::Friend {

// The player's friend lists: the answer of the list, of every change to a friend
// or a request, and of the recommended players.
class FriendApiResponse final : public ApiBase::Response::JsonResponseBase {
public:
    struct Response {
        // The player's own public friend id.
        std::string FriendId;
        std::vector<Friend> Friends;
        // Requests the player sent.
        std::vector<Friend> FriendRequests;
        // Requests the player received.
        std::vector<Friend> FriendRequestsToMe;
        std::vector<Friend> RecommendUsers;

        static constexpr auto Fields() {
            using R = FriendApiResponse::Response;
            return App::FieldList(App::Field{"FriendId", &R::FriendId}, App::Field{"Friends", &R::Friends},
                                  App::Field{"FriendRequests", &R::FriendRequests},
                                  App::Field{"FriendRequestsToMe", &R::FriendRequestsToMe},
                                  App::Field{"RecommendUsers", &R::RecommendUsers});
        }
    };

    std::optional<FriendApiResponse::Response> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &FriendApiResponse::Result}));
    }

    // The body read as this answer; AnswerParseException when it cannot be read.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

// One player found by friend id.
class FriendSearchApiResponse final : public ApiBase::Response::JsonResponseBase {
public:
    struct Response {
        Friend TargetUser;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"TargetUser", &FriendSearchApiResponse::Response::TargetUser});
        }
    };

    std::optional<FriendSearchApiResponse::Response> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &FriendSearchApiResponse::Result}));
    }

    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

// One player's details page.
class FriendDetailApiResponse final : public ApiBase::Response::JsonResponseBase {
public:
    struct Response {
        Friend TargetUser;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"TargetUser", &FriendDetailApiResponse::Response::TargetUser});
        }
    };

    std::optional<FriendDetailApiResponse::Response> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &FriendDetailApiResponse::Result}));
    }

    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response::Friend
