/*
 * Sends the login request and holds the calling routine until it is answered. The two callbacks
 * share one flag with the routine: whichever of them runs clears it, and the wait ends on that. A
 * success first passes through OnSucceeded, which updates the login data and makes the
 * returning-user check, and then reaches the caller. A failure goes to the caller and then back to
 * the connector.
 */
#include "src/Api/Client/Account/LoginApiConnector.h"

#include "src/Api/Client/Account/IAccountApiNeighbours.h"
#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Response/Account/LoginApiResponse.h"
#include "src/Api/Url/UrlDefine.h"
#include "src/Data/User/LoginData.h"

#include "engine/base/Log.h"

#include <memory>
#include <utility>

namespace Quarn::Api::Connector {

namespace {

void OnSucceeded(const ResponsePointer& response) {
    // An answer of another class casts to null, and one without a Result is skipped too. Both
    // leave the login data as it was, but the returning-user check below still runs for them.
    if (const auto answer = std::dynamic_pointer_cast<Response::LoginApiResponse>(response); answer && answer->Result) {
        Domain::User::LoginData::Instance().ReflectionResponseData(answer->Result->LoginBonus);
    }
    if (IAccountApiNeighbours* neighbours = AccountApiNeighbours::Get()) {
        if (neighbours->IsComebackUser()) AnalyticsLogsSender::ComebackUser();
    } else {
        Engine::Log::Warning("LoginApiConnector: no returning-user check is installed");
    }
}

Engine::Routine Run(SucceededCallback iSuccess, LoginApiConnector::FailedCallback iFailed) {
    const auto waiting = std::make_shared<bool>(true);
    const auto url = UrlDefine::GetData(UrlDefine::Kind::Login);
    // A POST with an empty form.
    APIConnector::Instance()->WWW(
        url->GetUrl(), FormFields{}, Response::LoginApiResponse::Parse,
        [waiting, iSuccess = std::move(iSuccess)](const ResponsePointer& response) {
            // Cleared first, so a callback that throws cannot keep the routine waiting.
            *waiting = false;
            OnSucceeded(response);
            if (iSuccess) iSuccess(response);
        },
        [waiting, iFailed = std::move(iFailed)](int code, const std::string& message) {
            *waiting = false;
            if (iFailed) iFailed(code, message);
            return false;
        },
        true, ApiType::Post);
    // The predicate captures a plain pointer; `waiting` keeps the flag alive.
    co_await Engine::WaitWhile([flag = waiting.get()] { return *flag; });
}

} // namespace

Engine::Routine LoginApiConnector::Connect(SucceededCallback iSuccess, FailedCallback iFailed) {
    return Run(std::move(iSuccess), std::move(iFailed));
}

} // namespace Quarn::Api::Connector
