#pragma once
// The answer of the application-version request: the lowest version the server
// accepts and the store pages of the application.

#include "src/Api/Response/JsonResponseBase.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Api::Response {

struct AppVersionApiResponseData {
    // Three numbers joined by ".": the lowest application version the server accepts.
    std::string AppVersion;
    // The store page of the Android application, opened when the installed one is too old.
    std::string PlayStoreUrl;
    // The store page for the other mobile platform; not read.
    std::string AppStoreUrl;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"AppVersion", &AppVersionApiResponseData::AppVersion},
                              App::Field{"PlayStoreUrl", &AppVersionApiResponseData::PlayStoreUrl},
                              App::Field{"AppStoreUrl", &AppVersionApiResponseData::AppStoreUrl});
    }
};

class AppVersionApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    using AppVersionApiResponseData = Response::AppVersionApiResponseData;

    std::optional<AppVersionApiResponseData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &AppVersionApiResponse::Result}));
    }

    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<ApiBase::Response::JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
