/*
 * Parses the settings file and takes three text settings from it, each checked for exact length
 * and character set by one helper. A failure throws before a ServerSettings is returned, so a
 * caller never holds a half-filled one.
 */
#include "tools/local-server/ServerSettings.h"

#include "tools/local-server/LocalServer.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace LocalServer {

namespace {

std::string Setting(const nlohmann::json& settings, const std::string& file, const char* name, std::size_t length,
                    bool alphanumeric) {
    const auto found = settings.find(name);
    if (found == settings.end() || !found->is_string()) {
        throw ServerError(file + ": the setting " + name + " is missing or not a text");
    }
    std::string value = found->get<std::string>();
    bool formed = value.size() == length;
    for (const char c : value) {
        const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Printable means space (0x20) to tilde (0x7E); bytes above that fail whether char is
        // signed or not.
        formed = formed && (alphanumeric ? letterOrDigit : c >= ' ' && c < 0x7F);
    }
    if (!formed) {
        throw ServerError(file + ": the setting " + name + " must be " + std::to_string(length) +
                          (alphanumeric ? " letters and digits" : " printable ASCII characters"));
    }
    return value;
}

} // namespace

ServerSettings ServerSettings::Read(const std::string& resourcesDir) {
    const std::string file = resourcesDir + "/settings/settings.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ServerError(file + ": the settings file cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, text that is not JSON parses to a discarded value, which the object
    // test below refuses.
    const nlohmann::json settings = nlohmann::json::parse(text.str(), nullptr, false);
    if (!settings.is_object()) throw ServerError(file + ": the settings file is not a JSON object");
    ServerSettings read;
    read.checkSalt = Setting(settings, file, "CheckSalt", 40, false);
    // Each part is held to 32 characters, so the second starts at offset 32 of the 64.
    read.pad =
        Setting(settings, file, "AssetBundlePadKey", 32, true) + Setting(settings, file, "AssetBundlePadIv", 32, true);
    return read;
}

} // namespace LocalServer
