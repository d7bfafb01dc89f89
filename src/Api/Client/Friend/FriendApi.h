#pragma once
// The friend requests: the player's friend lists, sending, cancelling, approving
// and rejecting friend requests, removing a friend, recommended players, the
// search by friend id and a player's details.
//
// Stateless; the friend scene's user repository makes one per request. Every
// callback may be empty. The friend id travels as the text it is (the request
// writer percent-encodes it), request ids and counts as decimal text.
//
// Failures: the list and the recommended players leave every failure to the
// connector. Sending, the search and the details call the failure action and
// leave the failure to the connector's dialogs too. Cancel, approve, reject and
// remove claim the friend codes (a code whose decimal text begins with "124"):
// they show the server's message in an error dialog themselves and call the
// failure action when it has closed; other codes go to the connector.
//
// Main thread only.

#include "src/Api/Client/Friend/FriendApiResponse.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quarn::Api::Connector {

class FriendApi {
public:
    // How many recommended players the friend scene asks for.
    static constexpr std::int32_t RecommendedUserCount = 20;

    using FriendListSucceeded =
        std::function<void(const std::shared_ptr<Response::Friend::FriendApiResponse>& response)>;
    using SearchSucceeded =
        std::function<void(const std::shared_ptr<Response::Friend::FriendSearchApiResponse>& response)>;
    using DetailSucceeded =
        std::function<void(const std::shared_ptr<Response::Friend::FriendDetailApiResponse>& response)>;
    using FailureAction = std::function<void()>;

    // GET "Friend".
    void RequestFriendList(FriendListSucceeded onSucceed);
    // POST "Friend/Request/Send" with "FriendId".
    void RequestBeFriend(const std::string& friendId, FriendListSucceeded onSucceed, FailureAction onFailure);
    // POST "Friend/Request/Cancel" with "FriendRequestId" (the request entry's Id).
    void RequestCancel(std::int32_t friendRequestId, FriendListSucceeded onSucceed, FailureAction onFailure);
    // POST "Friend/Request/Approve" with "FriendRequestId".
    void RequestApprove(std::int32_t friendRequestId, FriendListSucceeded onSucceed, FailureAction onFailure);
    // POST "Friend/Request/Reject" with "FriendRequestId".
    void RequestReject(std::int32_t friendRequestId, FriendListSucceeded onSucceed, FailureAction onFailure);
    // POST "Friend/Remove" with "FriendId".
    void RequestRemove(const std::string& friendId, FriendListSucceeded onSucceed, FailureAction onFailure);
    // GET "Friend/RecommendUsers" with the query "SearchCount".
    void RequestRecommendeds(std::int32_t targetUserCount, FriendListSucceeded onSucceed);
    // GET "Friend/Search" with the query "FriendId".
    void RequestSearch(const std::string& friendId, SearchSucceeded onSucceed, FailureAction onFailure);
    // GET "Friend/Detail" with the query "FriendId".
    void RequestFriendDetail(const std::string& friendId, DetailSucceeded onSucceed, FailureAction onFailed);

    // The failure path of cancel, approve, reject and remove. A code whose
    // decimal text does not begin with "124" is not handled (false) and
    // onFailure is not called. Otherwise the error dialog opens over the app's
    // dialogs with the default error title and the message, onFailure runs when
    // it has closed, and the failure is handled (true).
    static bool OnHandleApiError(int code, const std::string& message, FailureAction onFailure);
};

} // namespace Quarn::Api::Connector
