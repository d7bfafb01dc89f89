/*
 * Binds the generic JSON answer parser to the four supporter answers. They share one signature and
 * return the base type, so a request can take any of them as its parser.
 */
#include "src/Api/Client/BattleSupport/BattleSupporterApiResponse.h"

#include "src/Api/Response/JsonResponseBaseJson.h"

namespace Quarn::Api::Response {

using ApiBase::Response::JsonResponseBase;
using ApiBase::Response::ParseAnswer;

std::shared_ptr<JsonResponseBase> BattleSupporterApiResponse::Parse(std::string_view text) {
    return ParseAnswer<BattleSupporterApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> BattleSupporterUnSetApiResponse::Parse(std::string_view text) {
    return ParseAnswer<BattleSupporterUnSetApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> BattleSupporterUnitApiResponse::Parse(std::string_view text) {
    return ParseAnswer<BattleSupporterUnitApiResponse>(text);
}

// The offered supporters use the record type of BattleSupporterUnitApiResponse, so a change to
// that record's fields changes this answer too.
std::shared_ptr<JsonResponseBase> SurvivalBattleSupporterUnitApiResponse::Parse(std::string_view text) {
    return ParseAnswer<SurvivalBattleSupporterUnitApiResponse>(text);
}

} // namespace Quarn::Api::Response
