#pragma once
// The JSON side of the answers, for .cpp files only: this header pulls in
// nlohmann-json through the record reader.
//
// A typed answer lists the envelope's fields and its own:
//
//     struct UserApiResponse : JsonResponseBase {
//         std::optional<UserApiResponseData> Result;
//         static constexpr auto Fields() {
//             return App::JoinFields(JsonResponseBase::Fields(),
//                                   App::FieldList(App::Field{"Result", &UserApiResponse::Result}));
//         }
//         static std::shared_ptr<JsonResponseBase> Parse(std::string_view text) {
//             return ParseAnswer<UserApiResponse>(text);            // strict
//         }
//     };

#include "src/Api/Log/ApiLogMask.h"
#include "src/Api/Response/JsonResponseBase.h"
#include "src/Data/Master/Base/RecordJson.h"
#include "src/Data/UserUpdate/UserUpdateJson.h"

#include "engine/base/Log.h"

#include <memory>
#include <string>
#include <string_view>

namespace Quarn::ApiBase::Response {

// Reads the body into `out`; false with the reason in `error` when it cannot.
template <class T>
bool ReadAnswer(std::string_view body, T& out, std::string& error) {
    App::RecordJson::ReadReport report;
    if (App::RecordJson::ReadText(body, out, report)) return true;
    error = Quarn::Api::ApiLogMask::ParseError(report.error);
    return false;
}

// The body read as a T; AnswerParseException when it cannot be read.
template <class T>
std::shared_ptr<T> ParseAnswer(std::string_view body) {
    auto answer = std::make_shared<T>();
    std::string error;
    if (!ReadAnswer(body, *answer, error)) {
        throw AnswerParseException("The answer cannot be read: " + error);
    }
    return answer;
}

template <class T>
std::shared_ptr<T> JsonResponseBase::SafeParse(std::string_view iJson, std::shared_ptr<T> iDefault) {
    auto answer = std::make_shared<T>();
    std::string error;
    if (ReadAnswer(iJson, *answer, error)) return answer;
    Engine::Log::Error("The answer cannot be read: " + error);
    Engine::Log::Error(Quarn::Api::ApiLogMask::Body(iJson));
    if (!iDefault) iDefault = std::make_shared<T>();
    iDefault->JsonData = std::string(iJson);
    iDefault->MarkUnreadable();
    return iDefault;
}

} // namespace Quarn::ApiBase::Response
