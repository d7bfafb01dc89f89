#pragma once
// The check that the installed application is not older than the version the
// game server asks for, made before the title flow connects the account and
// before it shows the terms to a player who has not agreed yet.
//
// Versions are major.minor.patch of decimal numbers, compared number by number
// from the left (1.2.10 is newer than 1.2.9); parts after the third are ignored
// and missing parts count as 0. A part that is not a number makes the
// comparison log an error and count the application as up to date: a mistyped
// version on the server must not shut every player out.
//
// No state of its own. Main thread only.

#include "src/Api/Response/Account/AppVersionApiResponse.h"

#include <functional>
#include <memory>
#include <string_view>

class AppVersionValidator {
public:
    using Response = Quarn::Api::Response::AppVersionApiResponse;
    // Whether the installed application is up to date, and the answer (null when
    // it was of another class).
    using Completion = std::function<void(bool isUpToDate, const std::shared_ptr<const Response>& response)>;

    // Queues the application-version request; its failures are left to the
    // connector, which retries or ends the application, so onComplete is told
    // only of an answer.
    void Validate(Completion onComplete);
    // Compares the answer's version with the installed one (the local user
    // data's) and tells onComplete.
    void OnReceiveResponse(const std::shared_ptr<const Response>& iResponse, const Completion& onComplete);

    // Whether `local` is not older than `server`, by the rule above.
    static bool IsUpToDate(std::string_view local, std::string_view server);
};
