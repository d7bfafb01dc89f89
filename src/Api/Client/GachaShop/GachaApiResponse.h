/*
 * Models three JSON answers that share one lineup shape. GachaLineupApiResponse owns the nested
 * structs for lineups, buttons and exchange rewards, and the draw and exchange answers reuse them
 * by qualified name, so a change to the lineup struct reaches all three. Each struct lists its key
 * and member pairs in Fields(), and each answer class joins its Result entry to the base list.
 * Parse returns a base pointer; the client casts it back to the class before handing it on.
 */
#pragma once
// The answers of the lottery: the lineups on offer, a draw, and a unit exchange.
// A draw and an exchange also bring the refreshed lineups.

#include "src/Api/Response/JsonResponseBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

// Must stand before the other two answers, since they use its nested types as vector elements and
// need the class to be complete.
class GachaLineupApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    // Each of the three answers declares its own constant under this same name, so code that takes
    // the class as a template parameter can read it at compile time.
    static constexpr std::string_view AnswerClass = "GachaLineupApiResponse";

    // One reward of a unit exchange.
    struct UnitExchangeReward {
        // An ItemType value.
        std::int32_t ItemType = 0;
        std::int32_t ItemId = 0;
        std::int32_t Amount = 0;

        // A static constexpr function needs no object, and its body sees the complete struct, so
        // the member pointers can name members wherever they are declared.
        static constexpr auto Fields() {
            return App::FieldList(App::Field{"ItemType", &UnitExchangeReward::ItemType},
                                  App::Field{"ItemId", &UnitExchangeReward::ItemId},
                                  App::Field{"Amount", &UnitExchangeReward::Amount});
        }
    };

    // A unit the lineup lets the player exchange points for.
    struct UnitExchange {
        std::int32_t UnitId = 0;
        // Reward and Bonus are independent optionals of the same type, so either may be absent and
        // each needs its own test before reading.
        std::optional<UnitExchangeReward> Reward;
        std::optional<UnitExchangeReward> Bonus;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"UnitId", &UnitExchange::UnitId},
                                  App::Field{"Reward", &UnitExchange::Reward},
                                  App::Field{"Bonus", &UnitExchange::Bonus});
        }
    };

    // A featured unit.
    struct GachaUnitFeature {
        // A struct with one member rather than a bare number, because the mapping works by key: an
        // element has the form {"UnitId": 5}, not 5.
        std::int32_t UnitId = 0;

        static constexpr auto Fields() { return App::FieldList(App::Field{"UnitId", &GachaUnitFeature::UnitId}); }
    };

    // One draw button of a lineup.
    struct GachaSetting {
        std::int32_t GachaSettingId = 0;
        // The button carries the lineup's id itself, so a button taken out of its lineup still has
        // both ids that GachaRollPost asks for.
        std::int32_t GachaLineupId = 0;
        // Units per draw.
        std::int32_t OutPerRoll = 0;
        std::int32_t RollCountLimit = 0;
        std::int32_t DailyRollCountLimit = 0;
        // The three cost members are plain numbers; the struct does not enforce which
        // CostGachaTicketId may go with which CostType.
        std::int32_t CostType = 0;
        std::int32_t CostGachaTicketId = 0;
        std::int32_t CostAmount = 0;
        std::int32_t FixedCount = 0;
        std::int32_t Priority = 0;
        std::int32_t RemainingRollCount = 0;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"GachaSettingId", &GachaSetting::GachaSettingId},
                                  App::Field{"GachaLineupId", &GachaSetting::GachaLineupId},
                                  App::Field{"OutPerRoll", &GachaSetting::OutPerRoll},
                                  App::Field{"RollCountLimit", &GachaSetting::RollCountLimit},
                                  App::Field{"DailyRollCountLimit", &GachaSetting::DailyRollCountLimit},
                                  App::Field{"CostType", &GachaSetting::CostType},
                                  App::Field{"CostGachaTicketId", &GachaSetting::CostGachaTicketId},
                                  App::Field{"CostAmount", &GachaSetting::CostAmount},
                                  App::Field{"FixedCount", &GachaSetting::FixedCount},
                                  App::Field{"Priority", &GachaSetting::Priority},
                                  App::Field{"RemainingRollCount", &GachaSetting::RemainingRollCount});
        }
    };

    // One draw on offer.
    struct Lineup {
        std::int32_t GachaLineupId = 0;
        std::int32_t GachaType = 0;
        // Neither this number nor the Priority of a GachaSetting orders anything here; code that
        // wants an order has to sort the vectors itself.
        std::int32_t Priority = 0;
        std::string Name;
        std::string Description;
        std::string BannerImageName;
        std::int32_t NoticeId = 0;
        std::string DateText;
        std::string StartDateText;
        std::string EndDateText;
        // Held beside the current points with no difference or flag derived from the two, so a
        // caller compares them itself.
        std::int32_t NeedUnitExchangePoint = 0;
        std::int32_t CurrentUnitExchangePoint = 0;
        std::vector<UnitExchange> UnitExchangeList;
        std::vector<GachaUnitFeature> GachaUnitFeatures;
        std::vector<GachaSetting> GachaSettings;

        static constexpr auto Fields() {
            return App::FieldList(
                App::Field{"GachaLineupId", &Lineup::GachaLineupId}, App::Field{"GachaType", &Lineup::GachaType},
                App::Field{"Priority", &Lineup::Priority}, App::Field{"Name", &Lineup::Name},
                App::Field{"Description", &Lineup::Description},
                App::Field{"BannerImageName", &Lineup::BannerImageName}, App::Field{"NoticeId", &Lineup::NoticeId},
                App::Field{"DateText", &Lineup::DateText}, App::Field{"StartDateText", &Lineup::StartDateText},
                App::Field{"EndDateText", &Lineup::EndDateText},
                App::Field{"NeedUnitExchangePoint", &Lineup::NeedUnitExchangePoint},
                App::Field{"CurrentUnitExchangePoint", &Lineup::CurrentUnitExchangePoint},
                App::Field{"UnitExchangeList", &Lineup::UnitExchangeList},
                App::Field{"GachaUnitFeatures", &Lineup::GachaUnitFeatures},
                App::Field{"GachaSettings", &Lineup::GachaSettings});
        }
    };

    struct LostUnitExchangePoint {
        std::int32_t LostAmount = 0;
        std::int32_t Coin = 0;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"LostAmount", &LostUnitExchangePoint::LostAmount},
                                  App::Field{"Coin", &LostUnitExchangePoint::Coin});
        }
    };

    struct Response {
        // The element type is qualified because the member takes the same name: inside this struct
        // a bare Lineup would mean the type before this declaration and the member after it, which
        // a compiler may reject.
        std::vector<GachaLineupApiResponse::Lineup> Lineup;
        // Qualified for the same reason as the vector's element type, and empty until a value is
        // set.
        std::optional<GachaLineupApiResponse::LostUnitExchangePoint> LostUnitExchangePoint;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"Lineup", &Response::Lineup},
                                  App::Field{"LostUnitExchangePoint", &Response::LostUnitExchangePoint});
        }
    };

    // Guards the whole payload: a receiver tests it first, and then LostUnitExchangePoint, which
    // is a second optional inside it.
    std::optional<Response> Result;

    // The base entries come first and Result is added to them; without the join the envelope would
    // drop out of this class's mapping.
    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &GachaLineupApiResponse::Result}));
    }
    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

class GachaRollApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "GachaRollApiResponse";

    // One unit drawn.
    struct GachaResult {
        std::int32_t UnitId = 0;
        std::int32_t PrizeItemCount = 0;
        std::int32_t UnitPiecesCount = 0;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"UnitId", &GachaResult::UnitId},
                                  App::Field{"PrizeItemCount", &GachaResult::PrizeItemCount},
                                  App::Field{"UnitPiecesCount", &GachaResult::UnitPiecesCount});
        }
    };

    // A different type from the Response of the lineup answer, though both use the key "Lineup",
    // so code written for one does not accept the other.
    struct Response {
        std::vector<GachaResult> GachaResults;
        // The refreshed lineups.
        std::vector<GachaLineupApiResponse::Lineup> Lineup;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"GachaResults", &Response::GachaResults},
                                  App::Field{"Lineup", &Response::Lineup});
        }
    };

    std::optional<Response> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &GachaRollApiResponse::Result}));
    }
    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

class GachaUnitExchangeApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "GachaUnitExchangeApiResponse";

    // Rewards reuses the type behind the Reward and Bonus of a lineup's UnitExchange, but as a
    // vector, so it can be empty where those are absent.
    struct Response {
        // What the exchange gave.
        std::vector<GachaLineupApiResponse::UnitExchangeReward> Rewards;
        // The refreshed lineups.
        std::vector<GachaLineupApiResponse::Lineup> Lineup;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"Rewards", &Response::Rewards}, App::Field{"Lineup", &Response::Lineup});
        }
    };

    // A non-null answer can still lack this; then there are neither rewards nor refreshed lineups
    // to read.
    std::optional<Response> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &GachaUnitExchangeApiResponse::Result}));
    }
    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
