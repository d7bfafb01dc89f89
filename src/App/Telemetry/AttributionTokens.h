#pragma once
// The tokens the attribution service issued for this app: the app's own and
// those of the five events the client reports. They are configuration of the
// build (the settings "AttributionAppToken", "AttributionPurchaseToken", ...),
// read here and nowhere else, on first use, and kept for the run. They are
// never written to the log.
//
// Main thread only.

#include <string>

namespace App {

struct AttributionTokens {
    std::string AppToken;
    std::string PurchaseToken;
    std::string ComebackUserToken;
    std::string Level40Token;
    std::string StoryClear1_3Token;
    std::string StoryClear5_1Token;

    // The installed settings' tokens. Throws App::SettingsException (naming the
    // setting, never a value) when one is missing, and
    // Engine::InvalidOperationException before settings are installed.
    static const AttributionTokens& Get();
};

} // namespace App
