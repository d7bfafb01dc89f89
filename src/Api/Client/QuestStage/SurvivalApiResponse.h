#pragma once
// The answer that describes the day's survival rules: the daily challenge limit
// and the rewards of the survival stages. The answer of the survival information,
// of starting a survival challenge and of ending it.

#include "src/Api/Response/JsonResponseBase.h"
#include "src/Data/MasterModel/Item/ItemType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

class SurvivalApiResponse final : public ApiBase::Response::JsonResponseBase {
public:
    // One reward of a survival stage (StageMode, StageId), numbered by Slot.
    struct StageReward {
        std::int32_t StageMode = 0;
        std::int32_t StageId = 0;
        std::int32_t Slot = 0;
        Domain::MasterModel::ItemType ItemType{};
        std::int32_t ItemId = 0;
        std::int32_t Amount = 0;

        static constexpr auto Fields() {
            using R = SurvivalApiResponse::StageReward;
            return App::FieldList(App::Field{"StageMode", &R::StageMode}, App::Field{"StageId", &R::StageId},
                                  App::Field{"Slot", &R::Slot}, App::Field{"ItemType", &R::ItemType},
                                  App::Field{"ItemId", &R::ItemId}, App::Field{"Amount", &R::Amount});
        }
    };

    struct ResponseData {
        std::int32_t DayChallengeLimit = 0;
        std::vector<SurvivalApiResponse::StageReward> StageRewards;

        static constexpr auto Fields() {
            using R = SurvivalApiResponse::ResponseData;
            return App::FieldList(App::Field{"DayChallengeLimit", &R::DayChallengeLimit},
                                  App::Field{"StageRewards", &R::StageRewards});
        }
    };

    std::optional<ResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &SurvivalApiResponse::Result}));
    }

    static std::shared_ptr<JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
