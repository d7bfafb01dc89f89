/*
 * Gives the device its account identity, settles a take-over left pending and loads the account
 * for the title flow. The routines share the live identity in GlobalData's local user data:
 * _CheckUserData switches it between the two identities of the take-over record and asks the
 * server about each through CheckUserData. apiConnectUserData loads the account unless the
 * caller's flag says it is done, and reports progress, flag and result through callbacks.
 */
#include "src/App/Title/Startup/UserData.h"

#include "src/Api/Client/Account/LoginApiConnector.h"
#include "src/Api/Client/Account/UserApi.h"
#include "src/Api/Connector/APIConnector.h"
#include "src/Api/Connector/ErrorCode.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/TryResolve.h"
#include "src/App/Text/GameStrings.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalErrorMessage.h"
#include "src/Data/LocalUserData/EncryptedText.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/services/Application.h"

#include <openssl/rand.h>

#include <array>
#include <utility>

namespace {

using Key = GameStrings::Key;

// The three values belong together and are replaced as a set, so a uuid is not left beside the
// check value of another one.
struct Identity {
    std::string userId;
    std::string uuid;
    std::string uuidCheck;
};

void MakeLive(const Identity& identity) {
    LocalUserDataController& local = GlobalData::Get().localUserData;
    local.set_user_id(identity.userId);
    local.set_uuid(identity.uuid);
    local.set_uuid_check(identity.uuidCheck);
}

Identity Previous(const TakeOverController& record) {
    return {record.takeover_pre_user_id, record.takeover_pre_uuid, record.takeover_pre_uuid_check};
}

Identity TakenOver(const TakeOverController& record) {
    return {record.takeover_user_id, record.takeover_uuid, record.takeover_uuid_check};
}

// The two flags of an account check read as one of three results: {true, false} is accepted,
// {true, true} means the account has moved to another identity, and {false, true}, the initial
// state, is a plain failure.
struct CheckOutcome {
    bool isSuccess = false;
    bool isError = true;

    bool Accepted() const { return isSuccess && !isError; }
    bool Moved() const { return isSuccess && isError; }
};

} // namespace

void UserData::createUUID() {
    LocalUserDataController& local = GlobalData::Get().localUserData;
    if (local.uuid().empty()) {
        local.set_uuid(NewUuid());
        local.set_uuid_check(LocalUserData::UuidCheck(local.uuid()));
        local.set_user_id(std::string());
        // Saved at once: the server makes the account for this uuid with the next
        // account request, and a uuid lost in a crash would lose that account.
        local.Save();
    }
    // Worked out again for a stored uuid too, so the live check value follows from the live uuid,
    // whatever was loaded.
    local.set_uuid_check(LocalUserData::UuidCheck(local.uuid()));
}

std::string UserData::NewUuid() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw Engine::InvalidOperationException("UserData: the system's random source gave no bytes for a uuid");
    }
    // The masks keep the random low bits and fix the high ones: 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF in byte 8.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // the RFC 4122 variant
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    // 16 bytes give 32 hex digits, and the four hyphens make 36 characters, grouped 8-4-4-4-12.
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

// Tries the identity from before the take-over, then the taken-over one if the server says the
// account has moved. The callback gets true once one is accepted and false on a plain failure,
// where the record stays for a later try. If both have moved it is not called, and the shut-down
// dialog ends the flow.
Engine::Routine UserData::_CheckUserData(CheckCallback iCallback) {
    GlobalData& global = GlobalData::Get();
    TakeOverController& record = global.takeOver;
    const auto deliver = [&iCallback](bool result) {
        if (iCallback) iCallback(result);
    };
    const auto outcome = std::make_shared<CheckOutcome>();
    const auto keep = [outcome](bool isSuccess, bool isError) { *outcome = {isSuccess, isError}; };

    MakeLive(Previous(record));
    // Each awaited routine is made in a statement of its own: temporaries inside
    // a co_await expression are not kept safely across the suspension by every
    // compiler.
    Engine::Routine first = CheckUserData(keep);
    co_await std::move(first);
    if (outcome->Accepted()) {
        // The take-over never reached the server: the device keeps its account.
        record.TakeOverDelete();
        deliver(true);
        co_return;
    }
    if (!outcome->Moved()) {
        deliver(false);
        co_return;
    }

    // The account moved to this device before the run's answer was kept.
    MakeLive(TakenOver(record));
    *outcome = {};
    // The outcome was reset just before, so a request that ends without calling either handler
    // counts as a failure and not as the first check's answer.
    Engine::Routine second = CheckUserData(keep);
    co_await std::move(second);
    if (outcome->Accepted()) {
        // One commit: the new identity and the deletion of the record reach the
        // device together, so a start after a kill finds one or the other state.
        global.localUserData.UserDataSave();
        record.TakeOverDelete();
        deliver(true);
        co_return;
    }
    // The second identity was not accepted, so the earlier one goes live again before anything
    // else runs; the message below therefore shows the earlier user id.
    MakeLive(Previous(record));
    if (outcome->Moved()) {
        OpenShutDownModal(std::string(), GameStrings::GetStringFormat(Key::UserTakeoverBothErrorMessageFormat,
                                                                      global.localUserData.user_id()));
        co_return;
    }
    deliver(false);
}

Engine::Routine UserData::CheckUserData(CheckResultCallback callback) {
    // Shared because the handlers are moved into the request while this routine reads the result
    // after the wait.
    const auto outcome = std::make_shared<CheckOutcome>();
    Quarn::Api::SucceededCallback onSucceeded = [outcome](const Quarn::Api::ResponsePointer&) {
        *outcome = {true, false};
    };
    Quarn::Api::FailedFunction onFailed = [outcome](int code, const std::string&) {
        // Only this code counts as moved; any other failure gives {false, true}.
        const bool moved = code == static_cast<int>(Quarn::Api::ErrorCode::USER_TAKE_OVER);
        *outcome = {moved, true};
        return true;
    };
    Engine::Routine request = Quarn::Api::UserApi().ConnectAsync(std::move(onSucceeded), std::move(onFailed));
    co_await std::move(request);
    if (callback) callback(outcome->isSuccess, outcome->isError);
}

void UserData::OpenShutDownModal(const std::string& iTitle, const std::string& iMessage) {
    const auto modalSystem = ServiceLocator::TryResolve<App::Locator, Quarn::Common::Modal::IModalSystem>();
    if (!modalSystem) {
        Engine::Log::Error("UserData: no modal system for the shut-down dialog; the application ends at once");
        Engine::Application::Quit();
        return;
    }
    modalSystem->Open(std::make_shared<Quarn::Common::Modal::ModalErrorMessage::Parameters>(iTitle, iMessage), true);
    if (const auto dialog = modalSystem->GetModal<Quarn::Common::Modal::ModalErrorMessage>()) {
        // Tied to the dialog, so however it closes, the application ends.
        dialog->OnClosed().Subscribe([](const Rx::Unit&) { Engine::Application::Quit(); }).AddTo(*dialog);
    }
}

Engine::Routine UserData::apiConnectUserData(std::uint32_t iConnectedFlag, FlagCallback iFlagCallback,
                                             CheckCallback iConnectCallback,
                                             ProgressCallback OnUpdateDownloadProgress) {
    WaitingBoard::DownloadProgress progress;
    progress.GaugeValue = 0.0f;
    progress.GaugeMax = 1.0f;
    progress.LoadCount = 0;
    progress.LoadMax = 1;
    progress.DetailsText = GameStrings::GetString(Key::DownloadChecks);
    if (OnUpdateDownloadProgress) OnUpdateDownloadProgress(progress);

    // A retry that passes the flag back with this bit set skips the request and goes straight to
    // the full gauge.
    if ((iConnectedFlag & AccountLoadedBit) == 0) {
        const auto yielded = std::make_shared<bool>(false);
        Engine::Routine load = LoadUserData(yielded);
        co_await std::move(load);
        // Checked after the wait, because the load reports no result of its own. On an error the
        // bit is not reported, so the next attempt loads again, and the gauge stays at 0.
        if (Quarn::Api::APIConnector::Instance()->OnErrorFlag()) {
            if (iConnectCallback) iConnectCallback(false);
            co_return;
        }
        // The flag goes out before the result callback, so the caller has it recorded when the
        // next step starts.
        if (*yielded && iFlagCallback) iFlagCallback(AccountLoadedBit);
    }

    progress.GaugeValue = 1.0f;
    progress.LoadCount = 1;
    if (OnUpdateDownloadProgress) OnUpdateDownloadProgress(progress);
    if (iConnectCallback) iConnectCallback(true);
    // The routine ends a frame after the result was delivered, so code awaiting it resumes later
    // than the callback.
    co_await Engine::NextFrame{};
}

// iYielded turns true once the wait is over, whether or not the server accepted the request; the
// caller tells an error by the connector's flag.
Engine::Routine UserData::LoadUserData(std::shared_ptr<bool> iYielded) {
    Engine::Routine request = Quarn::Api::UserApi().ConnectAsync([](const Quarn::Api::ResponsePointer&) {});
    co_await std::move(request);
    if (iYielded) *iYielded = true;
}

Engine::Routine UserData::LoadLoginBonusData(std::shared_ptr<bool> iYielded) {
    Engine::Routine request = Quarn::Api::Connector::LoginApiConnector().Connect();
    co_await std::move(request);
    if (iYielded) *iYielded = true;
}
