/*
 * Runs the dependency check of the analytics family and publishes its outcome in one atomic flag.
 * The callback captures nothing and writes only that static flag, so it depends on no object's
 * lifetime.
 */
#include "src/App/Telemetry/VantorAppInitializer.h"

#include "engine/base/Log.h"
#include "engine/base/ProcessState.h"
#include "engine/services/AnalyticsFamily.h"
#include "engine/services/PlatformServices.h"

#include <exception>
#include <string>

void VantorAppInitializer::Initialize() {
    // The flag is the run's: a new run (a test) starts without it.
    Engine::RegisterProcessStateReset("VantorAppInitializer.IsAvailable",
                                      [] { s_IsAvailable.store(false, std::memory_order_release); });
    try {
        Engine::PlatformServices::AnalyticsFamily()->CheckAndFixDependenciesAsync([](Engine::DependencyStatus status) {
            // On the worker that finished the check.
            if (status == Engine::DependencyStatus::Available) {
                // This release store pairs with the acquire load in IsAvailable: a thread that
                // sees true also sees what this worker wrote before it.
                s_IsAvailable.store(true, std::memory_order_release);
                Engine::Log::Info("Complete Initialize Vantor App");
            } else {
                // Stored before the error is logged, so a log listener that consults the flag
                // already finds the family unavailable.
                s_IsAvailable.store(false, std::memory_order_release);
                Engine::Log::ErrorFormat("Could not resolve all Vantor dependencies: {0}",
                                         Engine::DependencyStatusName(status));
            }
        });
    } catch (const std::exception& error) {
        s_IsAvailable.store(false, std::memory_order_release);
        Engine::Log::Error(std::string("VantorAppInitializer: the dependency check could not start: ") + error.what());
    }
}
