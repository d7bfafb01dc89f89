/*
 * Passes user ids and report texts to the crash-report client, checking availability first and
 * turning standard exceptions into warnings, so that telemetry trouble does not reach the caller.
 */
#include "src/App/Telemetry/FaultlogLogsSender.h"

#include "src/App/Telemetry/VantorAppInitializer.h"

#include "engine/base/Log.h"
#include "engine/services/AnalyticsFamily.h"
#include "engine/services/PlatformServices.h"

#include <exception>
#include <string>

void FaultlogLogsSender::SetUserId(std::string_view userId) {
    if (!VantorAppInitializer::IsAvailable()) return;
    try {
        Engine::PlatformServices::AnalyticsFamily()->CrashReports().SetUserId(userId);
    } catch (const std::exception& error) {
        // As an error entry this would be picked up by VantorExceptionReporter and sent as a crash
        // report itself.
        Engine::Log::Warning(std::string("FaultlogLogsSender: the user id could not be handed over: ") + error.what());
    }
}

void FaultlogLogsSender::LogException(std::string_view exceptionStrings) {
    if (!VantorAppInitializer::IsAvailable()) return;
    try {
        Engine::PlatformServices::AnalyticsFamily()->CrashReports().LogException(exceptionStrings);
    } catch (const std::exception& error) {
        Engine::Log::Warning(std::string("FaultlogLogsSender: a crash report could not be made: ") + error.what());
    }
}
