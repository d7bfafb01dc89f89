#pragma once
// The answer of every battle result: the rewards the server granted.

#include "src/Api/Response/JsonResponseBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

class BattleApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "BattleApiResponse";

    struct BattleApiResponseData {
        // One item given: its kind (an ItemType value), id and amount.
        struct RewardData {
            std::int32_t ItemType = 0;
            std::int32_t ItemId = 0;
            std::int32_t Amount = 0;

            static constexpr auto Fields() {
                return App::FieldList(App::Field{"ItemType", &RewardData::ItemType},
                                      App::Field{"ItemId", &RewardData::ItemId},
                                      App::Field{"Amount", &RewardData::Amount});
            }
        };

        // Items dropped in the battle.
        std::vector<RewardData> DropRewardList;
        // First-clear rewards.
        std::vector<RewardData> FirstRewardList;
        std::int32_t Coin = 0;
        // Player experience gained.
        std::int32_t Exp = 0;
        // This result cleared the stage for the first time.
        bool IsFirstClear = false;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"DropRewardList", &BattleApiResponseData::DropRewardList},
                                  App::Field{"FirstRewardList", &BattleApiResponseData::FirstRewardList},
                                  App::Field{"Coin", &BattleApiResponseData::Coin},
                                  App::Field{"Exp", &BattleApiResponseData::Exp},
                                  App::Field{"IsFirstClear", &BattleApiResponseData::IsFirstClear});
        }
    };

    std::optional<BattleApiResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &BattleApiResponse::Result}));
    }

    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
