#pragma once
// What the take-over dialogs of the title menu call: issuing a take-over password
// on the device that hands the account over, and on the device that takes it,
// checking the user id and password and running the take-over.
//
// A device without an identity or account first gets both (a new uuid and the
// account request) before its take-over is checked. The take-over client records
// the take-over before its final request, so a take-over cut short is settled at
// the next start.
//
// Main thread only.

#include "src/Api/Client/Account/TakeOverApi.h"

#include <functional>
#include <memory>
#include <string>

namespace Quarn::Domain::TakeOver {

class TakeOver {
public:
    using PasswordCallback = Api::Connector::TakeOverApi::PasswordCallback;
    using Callback = Api::Connector::TakeOverApi::Callback;

    TakeOver() = default;

    // Asks the server for a take-over password of the live account; onSucceed gets
    // the answer, whose Result.Password is the password. On a failure onFailed
    // runs and the connector shows the error.
    void RequestPassword(PasswordCallback onSucceed, Callback onFailed);
    // Checks the account's user id and take-over password, then runs the
    // take-over. Failures run onFailed; the take-over's own error codes are shown
    // in the take-over error dialog, every other one by the connector.
    void RequestCheck(const std::string& userId, const std::string& password, Callback onSucceed, Callback onFailed);

private:
    Api::Connector::TakeOverApi api;
};

} // namespace Quarn::Domain::TakeOver
