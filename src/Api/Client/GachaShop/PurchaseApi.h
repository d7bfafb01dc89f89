#pragma once
// The client of the paid-currency store: the lineup of packs and the three steps
// around a platform store purchase. The store screen drives the order: the
// purchase start announces the product and only its success starts the platform
// purchase; the platform's receipt then goes with the purchase request; a
// platform purchase that fails is reported with the failure request.
//
// The purchase start and the purchase take a failure action, told the code,
// which runs before the connector's own handling (its dialogs always follow).
// The failure report is fire-and-forget: no callback runs for it.
// Stateless. Main thread only.

#include "src/Api/Client/GachaShop/ShopStoreApiResponse.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quarn::Api::Connector {

class IPurchaseApi {
public:
    using LineupSucceeded =
        std::function<void(std::shared_ptr<const Response::Purchasing::ShopStoreLineupApiResponse>)>;
    using StartSucceeded = std::function<void()>;
    using PurchaseSucceeded =
        std::function<void(std::shared_ptr<const Response::Purchasing::ShopStorePurchaseResponse>)>;
    // Told the failure's code (an ErrorCode value, or the client's TIMEOUT,
    // NETWORK or dropped-request codes).
    using Failed = std::function<void(int code)>;

    virtual ~IPurchaseApi() = default;

    // "Shop/Store/Lineup", GET.
    virtual void RequestLineup(LineupSucceeded iOnSucceed) = 0;
    // "Shop/Store/PurchaseStart", POST "ProductId".
    virtual void RequestPurchaseStart(const std::string& iProductId, StartSucceeded iOnSucceed, Failed iOnFailed) = 0;
    // "Shop/Store/Purchase", POST "Receipt" (the platform store's receipt text).
    virtual void RequestPurchase(const std::string& iReceipt, PurchaseSucceeded iOnSucceed, Failed iOnFailed) = 0;
    // "Shop/Store/PurchaseFail", POST "ProductId", "PurchaseFailureReason": the
    // platform's failure reason number (0 purchasing unavailable, 1 a purchase
    // pending, 2 product unavailable, 3 signature invalid, 4 cancelled by the
    // player, 5 payment declined, 6 duplicate transaction, 7 any other reason).
    virtual void RequestPurchaseFail(const std::string& iProductId, std::int32_t iPurchaseFailureReason) = 0;
};

class PurchaseApi final : public IPurchaseApi {
public:
    void RequestLineup(LineupSucceeded iOnSucceed) override;
    void RequestPurchaseStart(const std::string& iProductId, StartSucceeded iOnSucceed, Failed iOnFailed) override;
    void RequestPurchase(const std::string& iReceipt, PurchaseSucceeded iOnSucceed, Failed iOnFailed) override;
    void RequestPurchaseFail(const std::string& iProductId, std::int32_t iPurchaseFailureReason) override;
};

} // namespace Quarn::Api::Connector
