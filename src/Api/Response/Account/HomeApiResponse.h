#pragma once
// The answer of the home request: the home backgrounds and banners on offer and
// the badge values of the global menu.

#include "src/Api/Response/JsonResponseBase.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

// A home background and its period.
struct HomeSettings {
    std::string BackGroundImage;
    std::string StartDate;
    std::string EndDate;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"BackGroundImage", &HomeSettings::BackGroundImage},
                              App::Field{"StartDate", &HomeSettings::StartDate},
                              App::Field{"EndDate", &HomeSettings::EndDate});
    }
};

// A home banner and its period.
struct HomeBannerSettings {
    int Id = 0;
    int HomeBannerId = 0;
    int Priority = 0;
    std::string Type;
    std::string Image;
    std::string Link;
    std::string StartDate;
    std::string EndDate;

    static constexpr auto Fields() {
        using R = HomeBannerSettings;
        return App::FieldList(App::Field{"Id", &R::Id}, App::Field{"HomeBannerId", &R::HomeBannerId},
                              App::Field{"Priority", &R::Priority}, App::Field{"Type", &R::Type},
                              App::Field{"Image", &R::Image}, App::Field{"Link", &R::Link},
                              App::Field{"StartDate", &R::StartDate}, App::Field{"EndDate", &R::EndDate});
    }
};

// The badge values of the global menu. The badge updater reads Present,
// Mission and Gacha; the home scene works the unit badge out itself.
struct HomeBadge {
    // The number of presents waiting.
    int Present = 0;
    bool Mission = false;
    bool Chara = false;
    bool Gacha = false;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"Present", &HomeBadge::Present}, App::Field{"Mission", &HomeBadge::Mission},
                              App::Field{"Chara", &HomeBadge::Chara}, App::Field{"Gacha", &HomeBadge::Gacha});
    }
};

struct HomeApiResponseData {
    std::vector<Response::HomeSettings> HomeSettings;
    std::vector<Response::HomeBannerSettings> HomeBannerSettings;
    std::optional<HomeBadge> Badge;

    static constexpr auto Fields() {
        using R = HomeApiResponseData;
        return App::FieldList(App::Field{"HomeSettings", &R::HomeSettings},
                              App::Field{"HomeBannerSettings", &R::HomeBannerSettings}, App::Field{"Badge", &R::Badge});
    }
};

class HomeApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    using ApiResponseData = HomeApiResponseData;

    std::optional<ApiResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &HomeApiResponse::Result}));
    }

    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<ApiBase::Response::JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
