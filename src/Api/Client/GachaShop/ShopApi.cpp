/*
 * Sends the shop requests through EndpointRequest::Queue, with one answer class for all of them.
 * The lineup and reset requests deliver the entire answer, while the purchases go through a shared
 * template that picks one optional member of the result by member pointer and then reports to
 * analytics. A further purchase of this kind needs an endpoint, a PaymentType and the matching
 * member.
 */
#include "src/Api/Client/GachaShop/ShopApi.h"

#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/Api/Client/Common/EndpointRequest.h"
#include "src/Api/Client/Common/PaymentType.h"

#include <optional>
#include <utility>

namespace Quarn::Api::Connector {

namespace {

using Domain::Shop::PaymentType;
using Response::ShopLineupApiResponse;

SucceededCallback DeliverLineup(ShopApi::LineupSucceeded onSucceed) {
    return [onSucceed = std::move(onSucceed)](const ResponsePointer& response) {
        if (onSucceed) onSucceed(EndpointRequest::AnswerAs<ShopLineupApiResponse>(response));
    };
}

// The member of the answer's result that the purchase hands on, sharing the
// answer's lifetime; nullptr when the answer, its result or the member is absent.
template <class TMember>
std::shared_ptr<const TMember> MemberOf(const std::shared_ptr<ShopLineupApiResponse>& answer,
                                        std::optional<TMember> ShopLineupApiResponse::Response::*member) {
    if (!answer || !answer->Result) return nullptr;
    const std::optional<TMember>& value = (*answer->Result).*member;
    if (!value) return nullptr;
    // The aliasing constructor points at the member but shares ownership of the answer, so nothing
    // is copied and the answer lives as long as the receiver keeps the pointer.
    return std::shared_ptr<const TMember>(answer, &*value);
}

// TMember is deduced from the member pointer and from the callback, so a callback written for
// another member's type does not compile.
template <class TMember>
void Purchase(UrlDefine::Kind kind, PaymentType paymentType, std::int32_t lineupId, std::uint64_t amount,
              std::optional<TMember> ShopLineupApiResponse::Response::*member,
              std::function<void(std::shared_ptr<const TMember>)> onSucceed) {
    EndpointRequest::Queue(
        kind, FormFields{{"PurchaseLineups", ShopApi::PurchaseLineups(lineupId, amount)}},
        [onSucceed = std::move(onSucceed), member, paymentType, lineupId, amount](const ResponsePointer& response) {
            // The callback can receive nullptr, for example when the answer has no Result; the
            // analytics report below follows in that case too, and also when the callback is
            // empty.
            if (onSucceed) onSucceed(MemberOf(EndpointRequest::AnswerAs<ShopLineupApiResponse>(response), member));
            AnalyticsLogsSender::ExchangeShop(static_cast<std::int32_t>(paymentType), lineupId, amount);
        },
        {}, ApiType::None, &ShopLineupApiResponse::Parse);
}

} // namespace

std::string ShopApi::PurchaseLineups(std::int32_t lineupId, std::uint64_t amount) {
    // Both numbers are written as quoted strings: lineup 12 with amount 3 gives [{"LineupId":"12",
    // "Amount":"3"}]. Digits and a minus sign need no escaping, so plain joining is enough.
    return "[{\"LineupId\":\"" + std::to_string(lineupId) + "\", \"Amount\":\"" + std::to_string(amount) + "\"}]";
}

void ShopApi::RequestLineup(LineupSucceeded onSucceed) {
    EndpointRequest::Queue(UrlDefine::Kind::ShopLineup, std::nullopt, DeliverLineup(std::move(onSucceed)), {},
                           ApiType::None, &ShopLineupApiResponse::Parse);
}

void ShopApi::RequestPrizeItemPurchase(std::int32_t lineupId, std::uint64_t amount, PrizeItemSucceeded onSucceed) {
    Purchase(UrlDefine::Kind::ShopPrizeItemPurchase, PaymentType::PrizeItem, lineupId, amount,
             &ShopLineupApiResponse::Response::ShopPrizeItem, std::move(onSucceed));
}

void ShopApi::RequestSurvivalMedalPurchase(std::int32_t lineupId, std::uint64_t amount,
                                           SurvivalMedalSucceeded onSucceed) {
    Purchase(UrlDefine::Kind::ShopSurvivalMedalPurchase, PaymentType::SurvivalMedal, lineupId, amount,
             &ShopLineupApiResponse::Response::ShopSurvivalMedal, std::move(onSucceed));
}

void ShopApi::RequestSurvivalMedalReset(LineupSucceeded onSucceed) {
    // Sends no fields but names ApiType::Post, where RequestLineup passes None; the answer is
    // delivered in the same way.
    EndpointRequest::Queue(UrlDefine::Kind::ShopSurvivalMedalReset, std::nullopt, DeliverLineup(std::move(onSucceed)),
                           {}, ApiType::Post, &ShopLineupApiResponse::Parse);
}

} // namespace Quarn::Api::Connector
