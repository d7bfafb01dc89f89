#pragma once
// The bridge to the crash-reporting client. Both operations do nothing while
// the analytics client family is not available (VantorAppInitializer), so a
// user id set before the family's check has completed is lost for the run.
//
// Any thread: error log entries are reported on the thread that wrote them.
// A report that cannot be made is written to the log as a warning (warnings
// are never reported, so the failure cannot report itself).

#include <string_view>

class FaultlogLogsSender {
public:
    FaultlogLogsSender() = delete;

    // The user the following reports belong to.
    static void SetUserId(std::string_view userId);
    // A non-fatal report whose message is the given text.
    static void LogException(std::string_view exceptionStrings);
};
