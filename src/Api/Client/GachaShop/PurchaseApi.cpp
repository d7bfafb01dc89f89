/*
 * Sends the store requests through ClientRecord and QueueRecord, with the fields built in place
 * and the callbacks moved into lambdas that the record keeps. A callback is tested before the
 * call, so an empty one is skipped rather than throwing. The methods hold no state and do not
 * check that a start came before a purchase; the caller keeps that order.
 */
#include "src/Api/Client/GachaShop/PurchaseApi.h"

#include "src/Api/Client/Common/EndpointRequest.h"
#include "src/Api/Client/Common/FailureNotice.h"
#include "src/Api/Client/Common/PostFieldText.h"
#include "src/Api/Client/GachaShop/ClientRecord.h"

#include <utility>

namespace Quarn::Api::Connector {

namespace {

using Response::Purchasing::ShopStoreLineupApiResponse;
using Response::Purchasing::ShopStorePurchaseResponse;

// The lambda drops the failure text and passes on the number alone, returning false whether or not
// an action was given.
FailedFunction TellCode(IPurchaseApi::Failed iOnFailed) {
    return EndpointRequest::OncePerFailure([iOnFailed = std::move(iOnFailed)](int code, const std::string&) {
        if (iOnFailed) iOnFailed(code);
        return false;
    });
}

} // namespace

void PurchaseApi::RequestLineup(LineupSucceeded iOnSucceed) {
    QueueRecord(ClientRecord(UrlDefine::Kind::ShopStoreLineup, ConnectType::Get, FormFields{},
                             &ShopStoreLineupApiResponse::Parse,
                             [iOnSucceed = std::move(iOnSucceed)](const ResponsePointer& response) {
                                 if (iOnSucceed) {
                                     iOnSucceed(EndpointRequest::AnswerAs<ShopStoreLineupApiResponse>(response));
                                 }
                             }));
}

void PurchaseApi::RequestPurchaseStart(const std::string& iProductId, StartSucceeded iOnSucceed, Failed iOnFailed) {
    // The {} after the fields is the parser: ClientRecord then takes the one the URL table has for
    // this endpoint. StartSucceeded has no parameter, so the answer is ignored.
    QueueRecord(ClientRecord(
        UrlDefine::Kind::ShopStorePurchaseStart, ConnectType::Post, FormFields{{"ProductId", iProductId}}, {},
        [iOnSucceed = std::move(iOnSucceed)](const ResponsePointer&) {
            if (iOnSucceed) iOnSucceed();
        },
        TellCode(std::move(iOnFailed))));
}

void PurchaseApi::RequestPurchase(const std::string& iReceipt, PurchaseSucceeded iOnSucceed, Failed iOnFailed) {
    QueueRecord(ClientRecord(
        UrlDefine::Kind::ShopStorePurchase, ConnectType::Post, FormFields{{"Receipt", iReceipt}},
        &ShopStorePurchaseResponse::Parse,
        [iOnSucceed = std::move(iOnSucceed)](const ResponsePointer& response) {
            if (iOnSucceed) iOnSucceed(EndpointRequest::AnswerAs<ShopStorePurchaseResponse>(response));
        },
        TellCode(std::move(iOnFailed))));
}

void PurchaseApi::RequestPurchaseFail(const std::string& iProductId, std::int32_t iPurchaseFailureReason) {
    // The first {} again selects the table's parser and the second is an empty success callback;
    // the failure callback falls to its default, also empty.
    QueueRecord(
        ClientRecord(UrlDefine::Kind::ShopStorePurchaseFail, ConnectType::Post,
                     FormFields{{"ProductId", iProductId},
                                {"PurchaseFailureReason", Post::PostFieldText::Decimal(iPurchaseFailureReason)}},
                     {}, {}));
}

} // namespace Quarn::Api::Connector
