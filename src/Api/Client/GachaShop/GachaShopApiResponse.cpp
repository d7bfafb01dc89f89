/*
 * Defines the Parse functions of seven answer classes in one place, each instantiating ParseAnswer
 * for its own class. JsonResponseBaseJson.h is included here, while GachaApiResponse.h itself
 * includes only JsonResponseBase.h. The functions share one signature, which is what lets the
 * clients pass them as a JsonResponseParser.
 */
#include "src/Api/Client/GachaShop/BoxGachaLineupApiResponse.h"
#include "src/Api/Client/GachaShop/GachaApiResponse.h"
#include "src/Api/Client/GachaShop/ShopLineupApiResponse.h"
#include "src/Api/Client/GachaShop/ShopStoreApiResponse.h"

#include "src/Api/Response/JsonResponseBaseJson.h"

namespace Quarn::Api::Response {

using ApiBase::Response::JsonResponseBase;
using ApiBase::Response::ParseAnswer;

std::shared_ptr<JsonResponseBase> GachaLineupApiResponse::Parse(std::string_view text) {
    return ParseAnswer<GachaLineupApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> GachaRollApiResponse::Parse(std::string_view text) {
    return ParseAnswer<GachaRollApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> GachaUnitExchangeApiResponse::Parse(std::string_view text) {
    return ParseAnswer<GachaUnitExchangeApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> BoxGachaLineupApiResponse::Parse(std::string_view text) {
    return ParseAnswer<BoxGachaLineupApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> ShopLineupApiResponse::Parse(std::string_view text) {
    return ParseAnswer<ShopLineupApiResponse>(text);
}

// Purchasing is a namespace nested in this one, so its classes' members can be defined from here
// with a qualified name.
std::shared_ptr<JsonResponseBase> Purchasing::ShopStoreLineupApiResponse::Parse(std::string_view text) {
    return ParseAnswer<Purchasing::ShopStoreLineupApiResponse>(text);
}

std::shared_ptr<JsonResponseBase> Purchasing::ShopStorePurchaseResponse::Parse(std::string_view text) {
    return ParseAnswer<Purchasing::ShopStorePurchaseResponse>(text);
}

} // namespace Quarn::Api::Response
