/*
 * Hands take-over requests to the API client, with one detour: a device without local user data
 * first gets a uuid and connects as an account. Only when that connection succeeds does the check
 * follow; its failure ends the attempt through onFailed.
 */
#include "src/App/TakeOver/TakeOver.h"

#include "src/Api/Client/Account/IAccountApiNeighbours.h"
#include "src/Api/Client/Account/UserApi.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Title/Startup/UserData.h"

#include "engine/base/Log.h"

#include <utility>

namespace Quarn::Domain::TakeOver {

void TakeOver::RequestPassword(PasswordCallback onSucceed, Callback onFailed) {
    api.RequestPassword(std::move(onSucceed), std::move(onFailed));
}

void TakeOver::RequestCheck(const std::string& userId, const std::string& password, Callback onSucceed,
                            Callback onFailed) {
    GlobalData& global = GlobalData::Get();
    if (global.localUserData.Exists()) {
        api.RequestCheck(userId, password, std::move(onSucceed), std::move(onFailed));
        return;
    }
    // The take-over record keeps this device's identity beside the one taken
    // over, so the device needs one, known to the server, before the check.
    UserData::createUUID();
    // The lambdas copy the strings and callbacks, so they do not depend on the caller's references
    // when the answer comes.
    Api::UserApi().Connect(
        [userId, password, onSucceed, onFailed](const Api::ResponsePointer&) {
            GlobalData& live = GlobalData::Get();
            live.takeOver.TakeOverNewUserDelete();
            live.localUserData.Save();
            // A fresh client instead of the member `api` keeps `this` out of the capture, so the
            // dialog's object may be gone by then.
            Api::Connector::TakeOverApi().RequestCheck(userId, password, onSucceed, onFailed);
            if (Api::IAccountApiNeighbours* neighbours = Api::AccountApiNeighbours::Get()) {
                neighbours->SetCrashReportUserId(live.localUserData.user_id());
            } else {
                Engine::Log::Warning("TakeOver: no crash reporter to give the user id to");
            }
        },
        [onFailed](int, const std::string& message) {
            // An empty std::function throws when called, hence the test.
            if (onFailed) onFailed();
            Engine::Log::Error("TakeOver: the account for the take-over could not be made: " + message);
            return false;
        });
}

} // namespace Quarn::Domain::TakeOver
