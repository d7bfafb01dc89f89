#pragma once
// The answers of the store of the paid currency: its lineup of packs, and the
// refreshed lineup after a purchase.

#include "src/Api/Response/JsonResponseBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response::Purchasing {

class ShopStoreLineupApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "ShopStoreLineupApiResponse";

    // A bonus item of a pack.
    struct Bonus {
        std::int32_t ShopStoreBonusId = 0;
        std::int32_t ItemType = 0;
        std::int32_t ItemId = 0;
        std::int32_t Amount = 0;
        std::int32_t Priority = 0;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"ShopStoreBonusId", &Bonus::ShopStoreBonusId},
                                  App::Field{"ItemType", &Bonus::ItemType}, App::Field{"ItemId", &Bonus::ItemId},
                                  App::Field{"Amount", &Bonus::Amount}, App::Field{"Priority", &Bonus::Priority});
        }
    };

    // One pack of the paid currency.
    struct Lineup {
        // Also the id the pack information page takes.
        std::int32_t ShopStoreLineupId = 0;
        std::int32_t AppStoreItemId = 0;
        std::int32_t PlayStoreItemId = 0;
        std::int32_t ShopStoreBonusId = 0;
        std::int32_t EffectType = 0;
        std::string Name;
        std::string Description;
        // The sale period.
        std::string StartDate;
        std::string EndDate;
        // The store tab of the pack.
        std::int32_t TabType = 0;
        std::int32_t Priority = 0;
        // Purchases allowed in total.
        std::int32_t PurchaseCountLimit = 0;
        // Purchases allowed per day.
        std::int32_t DailyPurchaseCountLimit = 0;
        std::string ImageName;
        std::string ShowVersion;
        // The platform store's product id.
        std::string ProductId;
        // In yen.
        std::int32_t Price = 0;
        // Paid currency in the pack.
        std::int32_t PaidDiamond = 0;
        // Free currency in the pack.
        std::int32_t FreeDiamond = 0;
        // Purchases still allowed.
        std::int32_t ExchangeCountLimit = 0;
        std::int32_t RemainingDay = 0;
        // The end of the offer.
        std::string ExpiresDate;
        // The pack's information page; empty when it has none.
        std::string PageKey;
        std::vector<ShopStoreLineupApiResponse::Bonus> Bonus;

        static constexpr auto Fields() {
            return App::FieldList(
                App::Field{"ShopStoreLineupId", &Lineup::ShopStoreLineupId},
                App::Field{"AppStoreItemId", &Lineup::AppStoreItemId},
                App::Field{"PlayStoreItemId", &Lineup::PlayStoreItemId},
                App::Field{"ShopStoreBonusId", &Lineup::ShopStoreBonusId},
                App::Field{"EffectType", &Lineup::EffectType}, App::Field{"Name", &Lineup::Name},
                App::Field{"Description", &Lineup::Description}, App::Field{"StartDate", &Lineup::StartDate},
                App::Field{"EndDate", &Lineup::EndDate}, App::Field{"TabType", &Lineup::TabType},
                App::Field{"Priority", &Lineup::Priority},
                App::Field{"PurchaseCountLimit", &Lineup::PurchaseCountLimit},
                App::Field{"DailyPurchaseCountLimit", &Lineup::DailyPurchaseCountLimit},
                App::Field{"ImageName", &Lineup::ImageName}, App::Field{"ShowVersion", &Lineup::ShowVersion},
                App::Field{"ProductId", &Lineup::ProductId}, App::Field{"Price", &Lineup::Price},
                App::Field{"PaidDiamond", &Lineup::PaidDiamond}, App::Field{"FreeDiamond", &Lineup::FreeDiamond},
                App::Field{"ExchangeCountLimit", &Lineup::ExchangeCountLimit},
                App::Field{"RemainingDay", &Lineup::RemainingDay}, App::Field{"ExpiresDate", &Lineup::ExpiresDate},
                App::Field{"PageKey", &Lineup::PageKey}, App::Field{"Bonus", &Lineup::Bonus});
        }
    };

    struct Response {
        std::vector<Lineup> ShopStoreItemLineup;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"ShopStoreItemLineup", &Response::ShopStoreItemLineup});
        }
    };

    std::optional<Response> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &ShopStoreLineupApiResponse::Result}));
    }
    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

class ShopStorePurchaseResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "ShopStorePurchaseResponse";

    using Response = ShopStoreLineupApiResponse::Response;

    std::optional<Response> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &ShopStorePurchaseResponse::Result}));
    }
    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response::Purchasing
