#pragma once
// The start-up of the analytics client family (analytics, crash reports, push
// messaging) and its availability flag, which every telemetry sender consults.
//
// Initialize, run once after the first scene has loaded, asks the family to
// check its dependencies. The check completes on a worker thread: with the
// status "available" the flag becomes true ("Complete Initialize Vantor App");
// any other status leaves it false for the run, with the error log "Could not
// resolve all Vantor dependencies: {0}" naming the status. A check that cannot
// even start leaves it false too, with an error log naming the failure.
// Until the check has completed, analytics events, crash reports and user ids
// are dropped and push messaging is not set up.
//
// The flag is written once, by the worker, and read from any thread.

#include <atomic>

class VantorAppInitializer {
public:
    VantorAppInitializer() = delete;

    static void Initialize();
    static bool IsAvailable() { return s_IsAvailable.load(std::memory_order_acquire); }

private:
    static inline std::atomic<bool> s_IsAvailable{false};
};
