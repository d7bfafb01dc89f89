/*
 * Builds the client's server addresses from the hosts in the current settings and fixed paths.
 * Each host goes through one helper that reads its setting anew on every call and throws when the
 * form is wrong, so callers need no check of their own. The asset addresses still contain {0},
 * which GetAssetBundleUrl has to fill in before they can be requested.
 */
#include "src/Data/ServerAddress/Global.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/Settings/Settings.h"
#if QUARN_DEVELOPMENT_BUILD
#include "src/Data/ServerAddress/ReplacedApiBaseUrl.h"
#endif

#include "engine/base/Format.h"
#include "engine/net/WebRequest.h"

namespace Const {

namespace {

// The setting's text, checked for the form of a server address. The message names
// the setting only.
std::string ServerAddress(std::string_view setting) {
    const App::Settings& settings = App::Settings::Current();
    const std::string& address = settings.GetString(setting);
    if (!Global::IsSecureServerAddress(address)) {
        throw App::SettingsException("settings file \"" + settings.Origin() + "\": setting \"" + std::string(setting) +
                                     "\" must be \"https://\" and a host, without a path or a trailing \"/\"");
    }
    return address;
}

} // namespace

bool Global::IsSecureServerAddress(std::string_view address) { return App::Settings::IsSecureServerAddress(address); }

std::string Global::ApiBaseUrl() { return ServerAddress(App::SettingNames::ApiBaseUrl); }

std::string Global::AssetBaseUrl() {
    return ServerAddress(App::SettingNames::AssetServerUrl) + "/assetbundle/{0}/EncryptedAndroid/";
}

std::string Global::ManifestFileUrl() { return AssetBaseUrl() + "Android"; }

std::string Global::ContactUrl() { return ServerAddress(App::SettingNames::ContactServerUrl) + "/cs/corvask/help"; }

std::string Global::GetApiBaseUrl() {
#if QUARN_DEVELOPMENT_BUILD
    using Config::Debug::ReplacedApiBaseUrl;
    // Load marks itself done only once the preference store is open, so this retries on each call
    // until then and a stored override applies from that point on.
    if (!ReplacedApiBaseUrl::IsLoaded()) ReplacedApiBaseUrl::Load();
    return ReplacedApiBaseUrl::GetUrl(ApiBaseUrl());
#else
    return ApiBaseUrl();
#endif
}

std::string Global::GetAssetBundleUrl(std::string_view iBaseUrl) {
    const int version = GlobalData::Get().localUserData.assetbundle_version;
    // The inner call pads the number and the outer one inserts it: version 42 turns
    // "/assetbundle/{0}/" into "/assetbundle/000042/".
    return Engine::Format(iBaseUrl, Engine::Format("{0:D6}", version));
}

std::string Global::GetContactUrl(std::string_view iUserId) {
    return ContactUrl() + "?userid=" + Engine::WebRequest::EscapeUrl(iUserId);
}

std::string Global::GetDebugKey() { return std::string(DebugKey); }

} // namespace Const
