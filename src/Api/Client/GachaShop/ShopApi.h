#pragma once
// The exchange shop's client: the shop's lineups, purchases with prize items or
// survival medals, and the reset of the survival medal lineup. The connector has
// applied the answer's user-data delta before the answer arrives here.
//
// A purchase sends one field, "PurchaseLineups", holding a JSON text: an array
// of one object whose "LineupId" and "Amount" are JSON strings of decimal digits,
// with one space after the comma between them ([{"LineupId":"7", "Amount":"3"}]).
// Its success hands on the lineup it bought from (the answer's prize-item or
// survival-medal member; nullptr when the answer or the member is absent) and
// then reports the exchange to analytics, with or without a callback.
//
// The shop's operations take no failure actions: every failure is the
// connector's to show. Stateless. Main thread only.

#include "src/Api/Client/GachaShop/ShopLineupApiResponse.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quarn::Api::Connector {

class ShopApi {
public:
    using LineupSucceeded = std::function<void(std::shared_ptr<const Response::ShopLineupApiResponse>)>;
    using PrizeItemSucceeded =
        std::function<void(std::shared_ptr<const Response::ShopLineupApiResponse::ShopPrizeItem>)>;
    using SurvivalMedalSucceeded =
        std::function<void(std::shared_ptr<const Response::ShopLineupApiResponse::ShopSurvivalMedal>)>;

    // "Shop/Lineup", GET.
    void RequestLineup(LineupSucceeded onSucceed);
    // "Shop/PrizeItem/Purchase", POST "PurchaseLineups".
    void RequestPrizeItemPurchase(std::int32_t lineupId, std::uint64_t amount, PrizeItemSucceeded onSucceed);
    // "Shop/SurvivalMedal/Purchase", POST "PurchaseLineups".
    void RequestSurvivalMedalPurchase(std::int32_t lineupId, std::uint64_t amount, SurvivalMedalSucceeded onSucceed);
    // "Shop/SurvivalMedal/Reset", POST without fields.
    void RequestSurvivalMedalReset(LineupSucceeded onSucceed);

    // The "PurchaseLineups" value of a purchase.
    static std::string PurchaseLineups(std::int32_t lineupId, std::uint64_t amount);
};

} // namespace Quarn::Api::Connector
