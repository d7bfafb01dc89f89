/*
 * Requests the account's data either as a plain queued call or as a routine. Both ways go through
 * Queue, so OnSucceeded has applied the answer before the caller's callback sees it. Wait only
 * adds a shared flag, which either callback clears and the routine watches.
 */
#include "src/Api/Client/Account/UserApi.h"

#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Response/Account/UserApiResponse.h"
#include "src/Api/Url/UrlDefine.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/Data/UserModel/User.h"

#include "engine/base/Log.h"

#include <memory>
#include <utility>

namespace Quarn::Api {

namespace {

void OnSucceeded(const ResponsePointer& response, const SucceededCallback& iSuccess) {
    // A null response changes nothing but is still passed to iSuccess below. A response of another
    // class skips only the identity, since the versions are read from the common response and not
    // from UserApiResponse.
    if (response) {
        if (const auto answer = std::dynamic_pointer_cast<Response::UserApiResponse>(response);
            answer && answer->Result) {
            // Hands over a plain pointer into the answer, which `answer` keeps alive for the
            // length of the call.
            Domain::UserModel::User::Instance().ReflectionResponseData(&*answer->Result);
        }
        LocalUserDataController& local = GlobalData::Get().localUserData;
        local.master_version = response->MasterVersionSum;
        local.assetbundle_version = response->AssetBundleVersion;
        if (IAPIConnectorNeighbours* neighbours = APIConnector::Neighbours()) {
            neighbours->SetAdventureVersion(response->AdvAssetBundleVersion);
        } else {
            Engine::Log::Warning("UserApi: no story engine to hand the content version to");
        }
    }
    if (iSuccess) iSuccess(response);
}

bool Queue(SucceededCallback iSuccess, FailedFunction iFailed) {
    const auto url = UrlDefine::GetData(UrlDefine::Kind::User);
    return APIConnector::Instance()->WWW(
        url->GetUrl(), std::nullopt, Response::UserApiResponse::Parse,
        [iSuccess = std::move(iSuccess)](const ResponsePointer& response) { OnSucceeded(response, iSuccess); },
        [iFailed = std::move(iFailed)](int code, const std::string& message) {
            return iFailed ? iFailed(code, message) : false;
        });
}

// Takes everything by value: the routine outlives the client that started it.
Engine::Routine Wait(SucceededCallback iSuccess, FailedFunction iFailed) {
    const auto waiting = std::make_shared<bool>(true);
    // The returned bool is not needed: a request refused as already queued also runs the failure
    // closure, which clears the flag and so ends the wait.
    Queue(
        [waiting, iSuccess = std::move(iSuccess)](const ResponsePointer& response) {
            *waiting = false;
            if (iSuccess) iSuccess(response);
        },
        [waiting, iFailed = std::move(iFailed)](int code, const std::string& message) {
            *waiting = false;
            return iFailed ? iFailed(code, message) : false;
        });
    // The predicate captures a plain pointer; `waiting` keeps the flag alive.
    co_await Engine::WaitWhile([flag = waiting.get()] { return *flag; });
}

} // namespace

bool UserApi::Connect(SucceededCallback iSuccess, FailedFunction iFailed) {
    return Queue(std::move(iSuccess), std::move(iFailed));
}

Engine::Routine UserApi::ConnectAsync(SucceededCallback iSuccess, FailedFunction iFailed) {
    return Wait(std::move(iSuccess), std::move(iFailed));
}

} // namespace Quarn::Api
