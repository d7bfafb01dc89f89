#pragma once
// What the account clients ask of services that other parts of the client
// provide: the returning-user check of the app-wide locator and the crash
// reporter's user id. The app installs the
// implementation that reaches the real services (AccountApiNeighbours::Set);
// until one is installed those steps are left out with a warning, and the
// requests themselves still run.
//
// The scene change after a take-over and the story content version go through
// the request connector's own neighbours (IAPIConnectorNeighbours), the
// returning-user analytics event through AnalyticsLogsSender.

#include <memory>
#include <string>

namespace Quarn::Api {

class IAccountApiNeighbours {
public:
    virtual ~IAccountApiNeighbours() = default;

    // The returning-user check (IComebackChecker::IsComebackUser): whether this
    // login comes after a long absence; it also records this login's time.
    virtual bool IsComebackUser() = 0;
    // Gives the crash reporter the account's user id (FaultlogLogsSender::SetUserId).
    virtual void SetCrashReportUserId(const std::string& userId) = 0;
};

class AccountApiNeighbours {
public:
    AccountApiNeighbours() = delete;

    // Shared by every account client of the run; nullptr removes them.
    static void Set(std::shared_ptr<IAccountApiNeighbours> neighbours);
    // The installed neighbours, or nullptr.
    static IAccountApiNeighbours* Get();
};

} // namespace Quarn::Api
