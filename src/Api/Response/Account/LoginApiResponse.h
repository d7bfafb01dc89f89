#pragma once
// The answer of the login request: the login bonus campaigns running for the
// account, each with its days of rewards. The login data keeps them until the
// home scene has shown them.

#include "src/Api/Response/JsonResponseBase.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

// One day of a login bonus campaign.
struct LoginBonusRewardData {
    int LoginBonusId = 0;
    // The reward's position in the campaign.
    int SequenceNum = 0;
    // An item kind (the ItemType values).
    int ItemType = 0;
    int ItemId = 0;
    int Amount = 0;
    // The reward has been given (today's included).
    bool IsRewarded = false;
    std::string VoiceFileName;
    // Where the reward's icon sits on the dialog, and its scale in percent.
    int PosX = 0;
    int PosY = 0;
    int Scale = 0;
    bool IsDisplayAmountText = false;

    static constexpr auto Fields() {
        using R = LoginBonusRewardData;
        return App::FieldList(App::Field{"LoginBonusId", &R::LoginBonusId}, App::Field{"SequenceNum", &R::SequenceNum},
                              App::Field{"ItemType", &R::ItemType}, App::Field{"ItemId", &R::ItemId},
                              App::Field{"Amount", &R::Amount}, App::Field{"IsRewarded", &R::IsRewarded},
                              App::Field{"VoiceFileName", &R::VoiceFileName}, App::Field{"PosX", &R::PosX},
                              App::Field{"PosY", &R::PosY}, App::Field{"Scale", &R::Scale},
                              App::Field{"IsDisplayAmountText", &R::IsDisplayAmountText});
    }
};

// One login bonus campaign.
struct LoginBonusData {
    int LoginBonusId = 0;
    std::string LoginBonusName;
    // Display order: higher first.
    int Priority = 0;
    std::string StartDate;
    std::string EndDate;
    // The background picture of the campaign's dialog.
    int BackGroundId = 0;
    std::vector<LoginBonusRewardData> Rewards;

    static constexpr auto Fields() {
        using R = LoginBonusData;
        return App::FieldList(App::Field{"LoginBonusId", &R::LoginBonusId},
                              App::Field{"LoginBonusName", &R::LoginBonusName}, App::Field{"Priority", &R::Priority},
                              App::Field{"StartDate", &R::StartDate}, App::Field{"EndDate", &R::EndDate},
                              App::Field{"BackGroundId", &R::BackGroundId}, App::Field{"Rewards", &R::Rewards});
    }
};

struct LoginApiResponseData {
    using LoginBonusData = Response::LoginBonusData;
    using LoginBonusRewardData = Response::LoginBonusRewardData;

    // None when the answer carries no list: the login data then keeps its own.
    std::optional<std::vector<LoginBonusData>> LoginBonus;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"LoginBonus", &LoginApiResponseData::LoginBonus});
    }
};

class LoginApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    using LoginApiResponseData = Response::LoginApiResponseData;

    std::optional<LoginApiResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &LoginApiResponse::Result}));
    }

    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<ApiBase::Response::JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
