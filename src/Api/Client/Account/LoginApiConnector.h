#pragma once
// The login request of the home scene, as a routine that ends once the answer
// (or the failure) has been handled.
//
// On success: the answer's login bonuses go to the login data (an answer without
// a list leaves the kept one); the returning-user check runs and, when it says
// so, the returning-user analytics event is sent; then iSuccess gets the answer.
// On failure: iFailed is told; the connector then handles the failure itself.
//
// A plain client without state of its own. Main thread only.

#include "src/Api/Connector/ConnectOne.h"

#include "engine/core/Routine.h"

#include <functional>
#include <string>

namespace Quarn::Api::Connector {

class LoginApiConnector {
public:
    using FailedCallback = std::function<void(int code, const std::string& message)>;

    LoginApiConnector() = default;

    Engine::Routine Connect(SucceededCallback iSuccess = {}, FailedCallback iFailed = {});
};

} // namespace Quarn::Api::Connector
