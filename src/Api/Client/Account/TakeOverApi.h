#pragma once
// The three requests that move an account to this device: issuing a take-over
// password on the old device, and on the new one checking a user id and password,
// then running the take-over, which gives this device the account's identity.
//
// RequestCheck records the take-over in the take-over record before it runs the
// take-over, so that a take-over interrupted between the two requests is settled
// at the next start. A successful run stores the new identity, runs onSucceed and
// OnTakeOverSucceed (which ends in the title scene) and gives the crash reporter
// the new user id.
//
// Failures run onFailed; the take-over error codes 110011 to 110017 (there is no
// 110014) are then shown in a take-over error dialog and claimed, every other
// failure is left to the connector's own handling (failedCallback).
//
// A plain client without state of its own. Main thread only.

#include "src/Api/Response/Account/TakeOverApiResponses.h"

#include <functional>
#include <memory>
#include <string>

namespace Quarn::Api::Connector {

class TakeOverApi {
public:
    using PasswordCallback = std::function<void(const std::shared_ptr<const Response::TakeOverApiResponse>& response)>;
    using Callback = std::function<void()>;

    TakeOverApi() = default;

    // Asks for a new take-over password; onSucceed gets the answer (null when it
    // is of another class).
    bool RequestPassword(PasswordCallback onSucceed = {}, Callback onFailed = {});
    // Checks the user id and password the player typed, records the take-over and
    // goes on with RequestRun.
    bool RequestCheck(const std::string& userId, const std::string& password, Callback onSucceed = {},
                      Callback onFailed = {});
    bool RequestRun(const std::string& iUserId, const std::string& iPassword, Callback onSucceed = {},
                    Callback onFailed = {});

    // After a successful run: the local user data is written, the take-over
    // record deleted, the kept login bonuses and every user table emptied, and a
    // message tells the player; closing it loads the title scene, where the client
    // starts again with the new identity.
    static void OnTakeOverSucceed();
    // The claim of the take-over requests: true (after the take-over error dialog
    // with the message received) for the take-over error codes, false for every
    // other failure.
    static bool failedCallback(int iCode, const std::string& iErrorMsg);
};

} // namespace Quarn::Api::Connector
