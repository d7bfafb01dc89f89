/*
 * Starts the attribution client from Awake, or through the two static entry points, which differ
 * only in the environment they pass to the shared helper.
 */
#include "src/App/Telemetry/AttributionInitializer.h"

#include "src/App/Telemetry/AttributionTokens.h"

#include "engine/base/Log.h"
#include "engine/services/Attribution.h"
#include "engine/services/PlatformServices.h"

#include <exception>

namespace {

void StartClient(Engine::AttributionEnvironment environment) {
    Engine::IAttributionClient& client = Engine::PlatformServices::Attribution();
    // The token is read while the configuration is built, so an exception for a missing setting
    // leaves before Start is called.
    client.Start(Engine::AttributionConfig{AttributionInitializer::AppToken(), environment});
    client.SetEnabled(true);
}

} // namespace

const std::string& AttributionInitializer::AppToken() { return App::AttributionTokens::Get().AppToken; }

void AttributionInitializer::InitializeProduction() { StartClient(Engine::AttributionEnvironment::Production); }

void AttributionInitializer::InitializeSandbox() { StartClient(Engine::AttributionEnvironment::Sandbox); }

void AttributionInitializer::Awake() {
    // A later copy leaves here and does not start the client again.
    if (!KeepOnlyInstance()) return;
    InitializeProduction();
}
