/*
 * Runs an account take-over as a chain of requests through one Post helper. A successful check
 * saves a take-over record and sends the run request from inside its own success closure. The
 * run's answer replaces the local identity in memory, and OnTakeOverSucceed then saves it, deletes
 * the record and clears the former account's data. FailureOf gives check and run the same failure
 * path, the caller first and then failedCallback. State lives in GlobalData and in the closures,
 * so a temporary client is enough to continue the chain.
 */
#include "src/Api/Client/Account/TakeOverApi.h"

#include "src/Api/Client/Account/IAccountApiNeighbours.h"
#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Connector/ErrorCode.h"
#include "src/Api/Url/UrlDefine.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Text/GameStrings.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalErrorMessage.h"
#include "src/Common/Modal/ModalMessage.h"
#include "src/Data/User/LoginData.h"
#include "src/Data/UserUpdate/UserUpdateReflection.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Quarn::Api::Connector {

namespace {

using Key = GameStrings::Key;

constexpr std::array<ErrorCode, 6> kClaimedCodes = {
    ErrorCode::TAKE_OVER_DONE,       ErrorCode::TAKE_OVER_BAN,       ErrorCode::TAKE_OVER_LOCK,
    ErrorCode::TAKE_OVER_MISS_LIMIT, ErrorCode::TAKE_OVER_NOT_FOUND, ErrorCode::TAKE_OVER_SAME_USER,
};

// Null both when there is no locator and when the locator has no modal system, whose
// KeyNotFoundException is caught here. Callers need a single null test and bring their own
// fallback.
std::shared_ptr<Common::Modal::IModalSystem> ModalSystem() {
    const auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>();
    if (!locator) return nullptr;
    try {
        return locator->Resolve<Common::Modal::IModalSystem>();
    } catch (const Engine::KeyNotFoundException&) {
        return nullptr;
    }
}

void LoadTitleScene() {
    if (IAPIConnectorNeighbours* neighbours = APIConnector::Neighbours()) {
        neighbours->LoadLevel(IAPIConnectorNeighbours::TitleScene);
    } else {
        Engine::Log::Error("TakeOverApi: no scene transition to load the title scene with");
    }
}

// Wraps the caller's callback so that it runs before any dialog and has no say in the claim, which
// failedCallback alone decides. TAKE_OVER_LOCK gives onFailed, the dialog, then true; a code
// outside kClaimedCodes gives onFailed, then false.
FailedFunction FailureOf(TakeOverApi::Callback onFailed) {
    return [onFailed = std::move(onFailed)](int code, const std::string& message) {
        if (onFailed) onFailed();
        return TakeOverApi::failedCallback(code, message);
    };
}

FormFields Credentials(const std::string& userId, const std::string& password) {
    FormFields fields;
    fields.Add("UserId", userId);
    fields.Add("Password", password);
    return fields;
}

bool Post(UrlDefine::Kind kind, FormFields fields, ApiBase::Response::JsonResponseParser parser,
          SucceededCallback onSucceeded, FailedFunction onFailed) {
    const auto url = UrlDefine::GetData(kind);
    return APIConnector::Instance()->WWW(url->GetUrl(), std::move(fields), std::move(parser), std::move(onSucceeded),
                                         std::move(onFailed), true, ApiType::Post);
}

} // namespace

bool TakeOverApi::RequestPassword(PasswordCallback onSucceed, Callback onFailed) {
    return Post(
        UrlDefine::Kind::TakeOver, FormFields{}, Response::TakeOverApiResponse::Parse,
        [onSucceed = std::move(onSucceed)](const ResponsePointer& response) {
            if (onSucceed) onSucceed(std::dynamic_pointer_cast<const Response::TakeOverApiResponse>(response));
        },
        [onFailed = std::move(onFailed)](int, const std::string&) {
            if (onFailed) onFailed();
            // This request does not go through failedCallback, so even a code listed in
            // kClaimedCodes is left to the connector.
            return false;
        });
}

bool TakeOverApi::RequestCheck(const std::string& userId, const std::string& password, Callback onSucceed,
                               Callback onFailed) {
    // Built as a separate step from a copy of onFailed, because the success closure below moves
    // the original away. Inside the argument list the order of evaluation is not fixed, and the
    // failure function could end up with an emptied callback.
    FailedFunction failure = FailureOf(onFailed);
    return Post(
        UrlDefine::Kind::TakeOverCheck, Credentials(userId, password), Response::TakeOverCheckApiResponse::Parse,
        [userId, password, onSucceed = std::move(onSucceed),
         onFailed = std::move(onFailed)](const ResponsePointer& response) {
            const auto answer = std::dynamic_pointer_cast<Response::TakeOverCheckApiResponse>(response);
            if (!answer || !answer->Result) {
                // Without the account to take over there is nothing to record; the
                // record would otherwise name a user id that was never told.
                Engine::Log::Error("TakeOverApi: the check answer names no account; the take-over is not run");
                // This is the success path, where the function built by FailureOf plays no part,
                // so onFailed is called directly and no dialog opens.
                if (onFailed) onFailed();
                return;
            }
            GlobalData& global = GlobalData::Get();
            TakeOverController& record = global.takeOver;
            const LocalUserDataController& local = global.localUserData;
            // Taken from the answer and turned into text, not from the user id the player typed.
            record.takeover_user_id = std::to_string(answer->Result->UserId);
            record.takeover_uuid = local.uuid();
            record.takeover_uuid_check = local.uuid_check();
            record.takeover_password = password;
            // The local data still holds the device's present identity here. It has to be read
            // before the run request, whose answer overwrites it.
            record.takeover_pre_user_id = local.user_id();
            record.takeover_pre_uuid = local.uuid();
            record.takeover_pre_uuid_check = local.uuid_check();
            record.TakeOverSave();
            TakeOverApi().RequestRun(userId, password, onSucceed, onFailed);
        },
        std::move(failure));
}

bool TakeOverApi::RequestRun(const std::string& iUserId, const std::string& iPassword, Callback onSucceed,
                             Callback onFailed) {
    // Copied before the move below, for the same reason as in RequestCheck.
    FailedFunction failure = FailureOf(onFailed);
    return Post(
        UrlDefine::Kind::TakeOverRun, Credentials(iUserId, iPassword), Response::TakeOverRunApiResponse::Parse,
        [onSucceed = std::move(onSucceed), onFailed = std::move(onFailed)](const ResponsePointer& response) {
            const auto answer = std::dynamic_pointer_cast<Response::TakeOverRunApiResponse>(response);
            if (!answer || !answer->Result) {
                // Storing an identity the answer does not carry would cut the device
                // off its account; the take-over record stays for the next start.
                Engine::Log::Error("TakeOverApi: the run answer carries no identity; the device keeps its own");
                if (onFailed) onFailed();
                return;
            }
            LocalUserDataController& local = GlobalData::Get().localUserData;
            const std::string userId = std::to_string(answer->Result->UserId);
            // The setters come before onSucceed, so the callback already reads the new identity.
            // At that point it is not saved yet and the take-over record still exists;
            // OnTakeOverSucceed does both steps afterwards.
            local.set_user_id(userId);
            local.set_uuid(answer->Result->Uuid);
            local.set_uuid_check(answer->Result->UidHash);
            if (onSucceed) onSucceed();
            OnTakeOverSucceed();
            if (IAccountApiNeighbours* neighbours = AccountApiNeighbours::Get()) {
                neighbours->SetCrashReportUserId(userId);
            } else {
                Engine::Log::Warning("TakeOverApi: no crash reporter to give the new user id to");
            }
        },
        std::move(failure));
}

void TakeOverApi::OnTakeOverSucceed() {
    GlobalData& global = GlobalData::Get();
    // Saving comes before deleting the record: an interruption between the two then leaves the
    // record in place instead of losing both it and the new identity.
    global.localUserData.UserDataSave();
    global.takeOver.TakeOverDelete();
    // The bonuses and tables kept in memory belong to the former account and would otherwise stay
    // visible under the new identity.
    Domain::User::LoginData::Instance().ResponseDataList.reset();
    Domain::Usecase::UserUpdateReflection().AllClear();
    const auto modalSystem = ModalSystem();
    if (!modalSystem) {
        Engine::Log::Error("TakeOverApi: no modal system to tell the player; going to the title scene at once");
        // Without a dialog there is no closing that could load the scene, so it is loaded here;
        // the client would otherwise stay in the old scene with its user data emptied.
        LoadTitleScene();
        return;
    }
    modalSystem->Open(std::make_shared<Common::Modal::ModalMessage::Parameters>(
        GameStrings::GetString(Key::TakeoverFinishTitle), GameStrings::GetString(Key::TakeoverFinishMessage),
        [] { LoadTitleScene(); }));
}

bool TakeOverApi::failedCallback(int iCode, const std::string& iErrorMsg) {
    // The code arrives as a plain integer that may match no enum value, so the listed values are
    // cast to int rather than the code to ErrorCode.
    const bool claimed = std::any_of(kClaimedCodes.begin(), kClaimedCodes.end(),
                                     [iCode](ErrorCode code) { return static_cast<int>(code) == iCode; });
    if (!claimed) return false;
    if (const auto modalSystem = ModalSystem()) {
        modalSystem->Open(std::make_shared<Common::Modal::ModalErrorMessage::Parameters>(
            GameStrings::GetString(Key::TakeoverFunctionErrorTitle), iErrorMsg));
    } else {
        Engine::Log::Error("TakeOverApi: no modal system to show the take-over error with");
    }
    // A listed code is claimed even when no dialog could be opened; the error is then only logged
    // here.
    return true;
}

} // namespace Quarn::Api::Connector
