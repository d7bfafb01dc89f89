/*
 * Binds the generic answer parser to the battle-start type, which keeps the JSON parsing header
 * out of the class's own header.
 */
#include "src/Api/Client/BattleStart/BattleStartApiResponse.h"

#include "src/Api/Response/JsonResponseBaseJson.h"

namespace Quarn::Api::Response {

std::shared_ptr<ApiBase::Response::JsonResponseBase> BattleStartApiResponse::Parse(std::string_view text) {
    return ApiBase::Response::ParseAnswer<BattleStartApiResponse>(text);
}

} // namespace Quarn::Api::Response
