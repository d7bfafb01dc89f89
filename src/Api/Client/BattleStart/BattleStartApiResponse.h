#pragma once
// The answer of every battle start: how many item drops the battle holds and the
// stamina the start took.

#include "src/Api/Response/JsonResponseBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace Quarn::Api::Response {

class BattleStartApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "BattleStartApiResponse";

    struct BattleStartApiResponseData {
        // The item drops the battle spreads over enemy deaths.
        std::int32_t RewardDropCount = 0;
        // The stamina the start took; 0 when it took none.
        std::int32_t UseCost = 0;

        static constexpr auto Fields() {
            return App::FieldList(App::Field{"RewardDropCount", &BattleStartApiResponseData::RewardDropCount},
                                  App::Field{"UseCost", &BattleStartApiResponseData::UseCost});
        }
    };

    std::optional<BattleStartApiResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &BattleStartApiResponse::Result}));
    }

    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
