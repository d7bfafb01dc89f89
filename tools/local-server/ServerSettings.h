#pragma once
// What the local server takes from the build's settings file (the file the
// client reads): the salt of the identity hash and the two halves of the bundle
// pad. Read once at start; the values are never logged.

#include <string>

namespace LocalServer {

struct ServerSettings {
    std::string checkSalt; // 40 characters
    std::string pad;       // AssetBundlePadKey then AssetBundlePadIv, 64 characters

    // Reads "<resourcesDir>/settings/settings.json". ServerError naming the file
    // and the setting (never its value) when one is missing or of the wrong form.
    static ServerSettings Read(const std::string& resourcesDir);
};

} // namespace LocalServer
