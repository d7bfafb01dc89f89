#pragma once
// The addresses the client talks to: the game API server, the content server of
// the asset bundles and the outside help-form service, and the operations that
// complete them.
//
// The hosts are configuration, not code: they come from the build's settings
// (App::SettingNames::ApiBaseUrl, AssetServerUrl, ContactServerUrl), each a
// secure address ("https://" and a host, optionally a port) without a trailing
// "/". A setting that is missing or not of that form is an App::SettingsException
// naming the setting, thrown where the address is first read. The paths below the
// hosts are fixed by the servers and written here.
//
// In a development build the API base can be replaced by the developer tools'
// override (Config::Debug::ReplacedApiBaseUrl); a production build has no
// override and always talks to the configured server.
//
// Main thread only.

#include <string>
#include <string_view>

namespace Const {

class Global {
public:
    Global() = delete;

    // The debug key sent with every request; always the empty text.
    static constexpr std::string_view DebugKey = "";

    // The configured base of the game API server; every endpoint address is this,
    // "/v1/" and a path.
    static std::string ApiBaseUrl();
    // The content server's folder of the bundles of one version:
    // host + "/assetbundle/{0}/EncryptedAndroid/", {0} standing for the version.
    static std::string AssetBaseUrl();
    // AssetBaseUrl + "Android": the manifest bundle.
    static std::string ManifestFileUrl();
    // The help page of the inquiry-form service: host + "/cs/corvask/help".
    static std::string ContactUrl();

    // The base every request address is built from: ApiBaseUrl, or in a
    // development build the stored override while one is set.
    static std::string GetApiBaseUrl();

    // iBaseUrl with its {0} replaced by the local asset-bundle version, written in
    // decimal with at least six digits (7 gives 000007; 1234567 stays as it is).
    // iBaseUrl is a format text: a brace other than {0} throws
    // Engine::FormatException.
    static std::string GetAssetBundleUrl(std::string_view iBaseUrl);

    // ContactUrl + "?userid=" + the user id, percent-encoded so that no text can
    // add parameters of its own (a plain numeric id is written as it is).
    static std::string GetContactUrl(std::string_view iUserId);

    static std::string GetDebugKey();

    // "https://" followed by a host (and optionally ":" and a port), with no path,
    // query, fragment, user part, blank or control character: the form every
    // server address of the client has.
    static bool IsSecureServerAddress(std::string_view address);
};

} // namespace Const
