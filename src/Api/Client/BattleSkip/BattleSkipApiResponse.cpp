/*
 * Instantiates the shared answer parser for battle skip answers, which BattleSkipApi passes along
 * with each skip request.
 */
#include "src/Api/Client/BattleSkip/BattleSkipApiResponse.h"

#include "src/Api/Response/JsonResponseBaseJson.h"

namespace Quarn::Api::Response {

std::shared_ptr<ApiBase::Response::JsonResponseBase> BattleSkipApiResponse::Parse(std::string_view text) {
    return ApiBase::Response::ParseAnswer<BattleSkipApiResponse>(text);
}

} // namespace Quarn::Api::Response
