/*
 * Defines Parse for the mission and present answers, each by running ParseAnswer with its own
 * class. The JSON support header is included here, while the mission answers' header includes only
 * the base class.
 */
#include "src/Api/Client/MissionPresent/MissionApiResponse.h"
#include "src/Api/Client/MissionPresent/PresentApiResponse.h"

#include "src/Api/Response/JsonResponseBaseJson.h"

namespace Quarn::Api::Response {

using ApiBase::Response::JsonResponseBase;
using ApiBase::Response::ParseAnswer;

// The class is given explicitly, as the text alone cannot tell the template which answer to build.
std::shared_ptr<JsonResponseBase> MissionApiResponse::Parse(std::string_view text) {
    return ParseAnswer<MissionApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> MissionEventApiResponse::Parse(std::string_view text) {
    return ParseAnswer<MissionEventApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> MissionReceiveNormalApiResponse::Parse(std::string_view text) {
    return ParseAnswer<MissionReceiveNormalApiResponse>(text);
}

// Must name the daily class even though its Result type is the normal one's; otherwise the
// receiver's cast to the daily class would not match.
std::shared_ptr<JsonResponseBase> MissionReceiveDailyApiResponse::Parse(std::string_view text) {
    return ParseAnswer<MissionReceiveDailyApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> MissionReceiveEventApiResponse::Parse(std::string_view text) {
    return ParseAnswer<MissionReceiveEventApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> MissionReceiveEventDailyApiResponse::Parse(std::string_view text) {
    return ParseAnswer<MissionReceiveEventDailyApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> PresentListApiResponse::Parse(std::string_view text) {
    return ParseAnswer<PresentListApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> PresentReceiveApiResponse::Parse(std::string_view text) {
    return ParseAnswer<PresentReceiveApiResponse>(text);
}

} // namespace Quarn::Api::Response
