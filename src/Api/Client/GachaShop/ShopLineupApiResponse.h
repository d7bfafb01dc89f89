/*
 * Models the exchange shop's JSON answer as nested structs, from the two kinds of lineup row up to
 * the answer class. Every struct pairs its JSON names with member pointers in a constexpr
 * Fields(), so generic code can walk the tree without naming a member. Parse hands the result back
 * through the base pointer, so a receiver has to cast it to this class before reading Result.
 */
#pragma once
// The answer of the exchange shop (its lineup, a purchase with prize items or
// survival medals, and the survival medal reset): both lineups.

#include "src/Api/Response/JsonResponseBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

class ShopLineupApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    // Spelled by hand, so renaming the class does not change this text.
    static constexpr std::string_view AnswerClass = "ShopLineupApiResponse";

    struct ShopSurvivalMedalLineup {
        std::int32_t ShopSurvivalMedalLineupId = 0;
        std::int32_t ItemType = 0;
        std::int32_t ItemId = 0;
        std::int32_t ItemAmount = 0;
        std::int32_t CostAmount = 0;
        std::int32_t Priority = 0;
        std::int32_t ExchangeCountLimit = 0;

        // All the members here are std::int32_t, so pairing a name with the wrong member still
        // compiles. A new member needs its own entry, or code that works from this list will not
        // see it.
        static constexpr auto Fields() {
            return App::FieldList(
                App::Field{"ShopSurvivalMedalLineupId", &ShopSurvivalMedalLineup::ShopSurvivalMedalLineupId},
                App::Field{"ItemType", &ShopSurvivalMedalLineup::ItemType},
                App::Field{"ItemId", &ShopSurvivalMedalLineup::ItemId},
                App::Field{"ItemAmount", &ShopSurvivalMedalLineup::ItemAmount},
                App::Field{"CostAmount", &ShopSurvivalMedalLineup::CostAmount},
                App::Field{"Priority", &ShopSurvivalMedalLineup::Priority},
                App::Field{"ExchangeCountLimit", &ShopSurvivalMedalLineup::ExchangeCountLimit});
        }
    };

    struct ShopSurvivalMedal {
        // The type is qualified because the member has the same name; unqualified, the name would
        // change its meaning inside this struct.
        std::vector<ShopLineupApiResponse::ShopSurvivalMedalLineup> ShopSurvivalMedalLineup;
        // Stands beside the rows and not in them: one cost for the whole lineup.
        std::int32_t ResetCost = 0;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"ShopSurvivalMedalLineup", &ShopSurvivalMedal::ShopSurvivalMedalLineup},
                                  App::Field{"ResetCost", &ShopSurvivalMedal::ResetCost});
        }
    };

    // Kept apart from the survival medal row: the id has another JSON name, and only this row
    // carries ShopPrizeItemCostSettingId.
    struct ShopPrizeItemLineup {
        std::int32_t ShopPrizeItemLineupId = 0;
        std::int32_t ItemType = 0;
        std::int32_t ItemId = 0;
        std::int32_t ItemAmount = 0;
        std::int32_t ShopPrizeItemCostSettingId = 0;
        std::int32_t Priority = 0;
        std::int32_t CostAmount = 0;
        std::int32_t ExchangeCountLimit = 0;

        static constexpr auto Fields() {
            return App::FieldList(
                App::Field{"ShopPrizeItemLineupId", &ShopPrizeItemLineup::ShopPrizeItemLineupId},
                App::Field{"ItemType", &ShopPrizeItemLineup::ItemType},
                App::Field{"ItemId", &ShopPrizeItemLineup::ItemId},
                App::Field{"ItemAmount", &ShopPrizeItemLineup::ItemAmount},
                App::Field{"ShopPrizeItemCostSettingId", &ShopPrizeItemLineup::ShopPrizeItemCostSettingId},
                App::Field{"Priority", &ShopPrizeItemLineup::Priority},
                App::Field{"CostAmount", &ShopPrizeItemLineup::CostAmount},
                App::Field{"ExchangeCountLimit", &ShopPrizeItemLineup::ExchangeCountLimit});
        }
    };

    // A struct for a single list, because the JSON nests it that way:
    // {"ShopPrizeItem":{"ShopPrizeItemLineup":[...]}}.
    struct ShopPrizeItem {
        std::vector<ShopLineupApiResponse::ShopPrizeItemLineup> ShopPrizeItemLineup;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"ShopPrizeItemLineup", &ShopPrizeItem::ShopPrizeItemLineup});
        }
    };

    // Both members are optional, so an absent lineup object stays distinct from one that is
    // present with no rows.
    struct Response {
        std::optional<ShopLineupApiResponse::ShopSurvivalMedal> ShopSurvivalMedal;
        std::optional<ShopLineupApiResponse::ShopPrizeItem> ShopPrizeItem;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"ShopSurvivalMedal", &Response::ShopSurvivalMedal},
                                  App::Field{"ShopPrizeItem", &Response::ShopPrizeItem});
        }
    };

    // Check before dereferencing: an answer object can exist without a result.
    std::optional<Response> Result;

    // Joins the base's list explicitly, since this Fields() hides the inherited one.
    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &ShopLineupApiResponse::Result}));
    }
    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
