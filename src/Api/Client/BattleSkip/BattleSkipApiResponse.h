#pragma once
// The answer of every battle skip: the rewards of all skipped clears together.

#include "src/Api/Client/Common/EventBadge.h"
#include "src/Api/Response/JsonResponseBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

// One item given: its kind (an ItemType value), id and amount.
struct BattleSkipDropItem {
    std::int32_t ItemType = 0;
    std::int32_t ItemId = 0;
    std::int32_t Amount = 0;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"ItemType", &BattleSkipDropItem::ItemType},
                              App::Field{"ItemId", &BattleSkipDropItem::ItemId},
                              App::Field{"Amount", &BattleSkipDropItem::Amount});
    }
};

struct BattleSkipReward {
    std::vector<BattleSkipDropItem> DropRewardList;
    std::int32_t Coin = 0;
    // Player experience gained.
    std::int32_t Exp = 0;
    std::optional<EventBadge> Badge;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"DropRewardList", &BattleSkipReward::DropRewardList},
                              App::Field{"Coin", &BattleSkipReward::Coin}, App::Field{"Exp", &BattleSkipReward::Exp},
                              App::Field{"Badge", &BattleSkipReward::Badge});
    }
};

class BattleSkipApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    static constexpr std::string_view AnswerClass = "BattleSkipApiResponse";

    std::optional<BattleSkipReward> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &BattleSkipApiResponse::Result}));
    }

    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
