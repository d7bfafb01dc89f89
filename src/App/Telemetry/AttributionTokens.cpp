/*
 * Copies the attribution tokens out of the current settings into one process-wide object, built by
 * the first Get and handed out by reference afterwards.
 */
#include "src/App/Telemetry/AttributionTokens.h"

#include "src/App/Settings/Settings.h"

#include "engine/base/ProcessState.h"

#include <memory>

namespace App {

namespace {

Engine::ProcessGlobal<AttributionTokens> s_Tokens{"the attribution tokens"};

} // namespace

const AttributionTokens& AttributionTokens::Get() {
    return s_Tokens.GetOr([] {
        const Settings& settings = Settings::Current();
        // The object is returned only when every field is filled; if a setting is missing, the
        // exception leaves the lambda and the unique_ptr frees the partly filled object.
        auto tokens = std::make_unique<AttributionTokens>();
        tokens->AppToken = settings.GetString(SettingNames::AttributionAppToken);
        tokens->PurchaseToken = settings.GetString(SettingNames::AttributionPurchaseToken);
        tokens->ComebackUserToken = settings.GetString(SettingNames::AttributionComebackUserToken);
        tokens->Level40Token = settings.GetString(SettingNames::AttributionLevel40Token);
        tokens->StoryClear1_3Token = settings.GetString(SettingNames::AttributionStoryClear1_3Token);
        tokens->StoryClear5_1Token = settings.GetString(SettingNames::AttributionStoryClear5_1Token);
        return tokens;
    });
}

} // namespace App
