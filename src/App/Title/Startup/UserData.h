#pragma once
// The title flow's account routines: the device identity on the first run, the
// settling of an account take-over cut short by an earlier run, and the account
// load of the start tap.
//
// The identity is three texts of the account model, read and written through the
// local user data: the user id (given by the server), the uuid (made here, a
// version-4 uuid from the operating system's cryptographic random source) and
// the uuid hash (MD5 of the uuid and the salt shared with the server). None of
// them is ever written to the log.
//
// The routines run on the component that starts them (the title scene manager)
// and end with it. Main thread only.

#include "src/Common/UI/WaitingBoard.h"

#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class UserData {
public:
    UserData() = delete;

    // The bit of the title's step flags that says the account has been loaded in
    // this scene.
    static constexpr std::uint32_t AccountLoadedBit = 2;

    using CheckCallback = std::function<void(bool iIsSucceeded)>;
    using CheckResultCallback = std::function<void(bool isSuccess, bool isError)>;
    using FlagCallback = std::function<void(std::uint32_t flag)>;
    using ProgressCallback = std::function<void(const WaitingBoard::DownloadProgress& progress)>;

    // Makes sure the device has an identity: with no uuid stored, makes a new
    // one, empties the user id and writes the local user data to the device. In
    // every case the uuid hash is computed again from the uuid.
    static void createUUID();
    // A new version-4 uuid in its 36-character lower-case text form, from the
    // operating system's cryptographic random source. Throws
    // Engine::InvalidOperationException when that source fails.
    static std::string NewUuid();

    // The take-over check of the start tap, run while a take-over is pending: the
    // identity before the take-over is tried first, then the identity taken over.
    // Delivers true once one of them is the account's (the record is then
    // deleted), false after any other failure (the identity before the take-over
    // stays live and the record stays). When the server refuses both as moved, it
    // delivers nothing and ends the application through an error dialog.
    static Engine::Routine _CheckUserData(CheckCallback iCallback);
    // One account request with the live identity: (true, false) when it is the
    // account's, (true, true) when the server says it has moved to another device
    // (USER_TAKE_OVER), (false, true) for any other failure, the time-out and lost
    // connections included. Every failure is claimed: the connector shows nothing.
    static Engine::Routine CheckUserData(CheckResultCallback callback);
    // An error dialog with the title and message; closing it ends the application.
    static void OpenShutDownModal(const std::string& iTitle, const std::string& iMessage);

    // The account load of the start tap. The progress goes from 0 to full; with
    // the account-loaded bit in iConnectedFlag no request is sent. After the
    // request, an error flag of the connector delivers false; otherwise the
    // account-loaded bit goes to iFlagCallback and true to iConnectCallback.
    static Engine::Routine apiConnectUserData(std::uint32_t iConnectedFlag, FlagCallback iFlagCallback,
                                              CheckCallback iConnectCallback,
                                              ProgressCallback OnUpdateDownloadProgress);
    // Sends the account request, leaving its failures to the connector, and ends
    // once it has been answered or has failed; then sets *iYielded to true (when
    // given). A time-out ends it too, without the connector's error flag: the
    // connector keeps the request and sends it again from its time-out dialog.
    static Engine::Routine LoadUserData(std::shared_ptr<bool> iYielded = nullptr);
    // Sends the login request without callbacks and ends when it has ended; then
    // sets *iYielded to true (when given).
    static Engine::Routine LoadLoginBonusData(std::shared_ptr<bool> iYielded = nullptr);
};
