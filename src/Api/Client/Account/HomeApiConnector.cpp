#include "src/Api/Client/Account/HomeApiConnector.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Url/UrlDefine.h"

#include <utility>

namespace Quarn::Api::Connector {

namespace {

Engine::Routine Run(HomeApiConnector::SucceededCallback iSuccess, HomeApiConnector::FailedCallback iFailed) {
    const auto waiting = std::make_shared<bool>(true);
    const auto url = UrlDefine::GetData(UrlDefine::Kind::Home);
    APIConnector::Instance()->WWW(
        url->GetUrl(), std::nullopt, Response::HomeApiResponse::Parse,
        [waiting, iSuccess = std::move(iSuccess)](const ResponsePointer& response) {
            // Cleared first, so a callback that throws cannot keep the routine waiting.
            *waiting = false;
            if (iSuccess) iSuccess(std::dynamic_pointer_cast<const Response::HomeApiResponse>(response));
        },
        [waiting, iFailed = std::move(iFailed)](int, const std::string&) {
            *waiting = false;
            if (iFailed) iFailed();
            return false;
        });
    // The predicate captures a plain pointer; `waiting` keeps the flag alive.
    co_await Engine::WaitWhile([flag = waiting.get()] { return *flag; });
}

} // namespace

Engine::Routine HomeApiConnector::Connect(SucceededCallback iSuccess, FailedCallback iFailed) {
    return Run(std::move(iSuccess), std::move(iFailed));
}

} // namespace Quarn::Api::Connector
