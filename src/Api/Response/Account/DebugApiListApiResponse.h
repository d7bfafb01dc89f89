#pragma once
// The answer of the debug API list (and of a debug API call): the debug APIs the
// server offers, each with the form fields it takes.

#include "src/Api/Response/JsonResponseBase.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Api::Response {

struct DebugApiResponseData {
    // The path below "Debug/".
    std::string URL;
    std::string Title;
    // The form fields the debug API takes.
    std::vector<std::string> PostKeyList;

    static constexpr auto Fields() {
        return App::FieldList(App::Field{"URL", &DebugApiResponseData::URL},
                              App::Field{"Title", &DebugApiResponseData::Title},
                              App::Field{"PostKeyList", &DebugApiResponseData::PostKeyList});
    }
};

struct DebugApiResponseListData {
    std::vector<DebugApiResponseData> ApiList;

    static constexpr auto Fields() { return App::FieldList(App::Field{"ApiList", &DebugApiResponseListData::ApiList}); }
};

class DebugApiListApiResponse : public ApiBase::Response::JsonResponseBase {
public:
    using DebugApiResponseListData = Response::DebugApiResponseListData;
    using DebugApiResponseData = Response::DebugApiResponseData;

    std::optional<DebugApiResponseListData> Result;

    static constexpr auto Fields() {
        return App::JoinFields(JsonResponseBase::Fields(),
                               App::FieldList(App::Field{"Result", &DebugApiListApiResponse::Result}));
    }

    // Throws ApiBase::Response::AnswerParseException for a body it cannot read.
    static std::shared_ptr<ApiBase::Response::JsonResponseBase> Parse(std::string_view text);
};

} // namespace Quarn::Api::Response
