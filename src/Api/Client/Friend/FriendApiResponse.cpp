/*
 * Ties each friend answer record to the shared JSON parsing, in the form the request queue takes
 * as a parser. The result travels as the base class, and the template argument fixes which record
 * it can be cast back to.
 */
#include "src/Api/Client/Friend/FriendApiResponse.h"

#include "src/Api/Response/JsonResponseBaseJson.h"

namespace Quarn::Api::Response::Friend {

std::shared_ptr<ApiBase::Response::JsonResponseBase> FriendApiResponse::Parse(std::string_view text) {
    return ApiBase::Response::ParseAnswer<FriendApiResponse>(text);
}

std::shared_ptr<ApiBase::Response::JsonResponseBase> FriendSearchApiResponse::Parse(std::string_view text) {
    return ApiBase::Response::ParseAnswer<FriendSearchApiResponse>(text);
}

std::shared_ptr<ApiBase::Response::JsonResponseBase> FriendDetailApiResponse::Parse(std::string_view text) {
    return ApiBase::Response::ParseAnswer<FriendDetailApiResponse>(text);
}

} // namespace Quarn::Api::Response::Friend
