/*
 * Instantiates the shared answer parser for battle result answers and returns the result as a
 * base-class pointer.
 */
#include "src/Api/Client/BattleResult/BattleApiResponse.h"

#include "src/Api/Response/JsonResponseBaseJson.h"

namespace Quarn::Api::Response {

std::shared_ptr<ApiBase::Response::JsonResponseBase> BattleApiResponse::Parse(std::string_view text) {
    return ApiBase::Response::ParseAnswer<BattleApiResponse>(text);
}

} // namespace Quarn::Api::Response
