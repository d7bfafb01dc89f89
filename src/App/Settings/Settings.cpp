#include "src/App/Settings/Settings.h"

#include "engine/base/ProcessState.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <fstream>
#include <sstream>

namespace App {

namespace {

// The form a required setting must have. Keys and salts are used as their bytes,
// so their length is part of the protocol: a key of the wrong length would not
// fail until the first preference is read.
struct Requirement {
    std::string_view name;
    // 0: any non-empty text; otherwise exactly this many printable ASCII characters.
    std::size_t asciiLength;
};

constexpr Requirement kRequired[] = {
    {SettingNames::ApplicationVersion, 0},
    {SettingNames::CheckSalt, 40},
    {SettingNames::EncryptedPlayerPrefsKey, 32},
    {SettingNames::EncryptedPlayerPrefsIv, 32},
};

bool IsPrintableAscii(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte > 0x7e) return false;
    }
    return true;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::unique_ptr<Settings>& Installed() {
    static Engine::ProcessGlobal<std::unique_ptr<Settings>> s_Installed{"the installed settings"};
    return s_Installed.Get();
}

} // namespace

Settings Settings::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw SettingsException("settings file " + Quoted(path) + " is missing or cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw SettingsException("settings file " + Quoted(path) + " cannot be read");
    }
    return FromText(text.str(), path);
}

Settings Settings::FromText(std::string_view jsonText, std::string_view origin) {
    const std::string where = "settings file " + Quoted(origin);
    const nlohmann::json document =
        nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        throw SettingsException(where + " is not valid JSON");
    }
    if (!document.is_object()) {
        throw SettingsException(where + " must hold a JSON object of named texts");
    }

    Settings settings;
    settings.m_Origin = std::string(origin);
    for (const auto& [name, value] : document.items()) {
        if (!value.is_string()) {
            throw SettingsException(where + ": setting " + Quoted(name) + " must be a text");
        }
        settings.m_Values.emplace(name, value.get<std::string>());
    }

    for (const Requirement& required : kRequired) {
        const auto found = settings.m_Values.find(required.name);
        if (found == settings.m_Values.end()) {
            throw SettingsException(where + ": setting " + Quoted(required.name) + " is missing");
        }
        const std::string& value = found->second;
        if (required.asciiLength == 0) {
            if (value.empty()) {
                throw SettingsException(where + ": setting " + Quoted(required.name) + " must not be empty");
            }
        } else if (value.size() != required.asciiLength || !IsPrintableAscii(value)) {
            throw SettingsException(where + ": setting " + Quoted(required.name) + " must be " +
                                    std::to_string(required.asciiLength) + " printable ASCII characters");
        }
    }
    return settings;
}

std::string Settings::DefaultPath(std::string_view resourcesDir) {
    std::string path(resourcesDir);
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "settings/settings.json";
}

const std::string& Settings::GetString(std::string_view name) const {
    const auto found = m_Values.find(name);
    if (found == m_Values.end()) {
        throw SettingsException("settings file " + Quoted(m_Origin) + ": setting " + Quoted(name) + " is missing");
    }
    return found->second;
}

bool Settings::Has(std::string_view name) const { return m_Values.find(name) != m_Values.end(); }

void Settings::Install(Settings settings) { Installed() = std::make_unique<Settings>(std::move(settings)); }

const Settings& Settings::Current() {
    const auto& installed = Installed();
    if (!installed) {
        throw Engine::InvalidOperationException(
            "The build's settings were read before they were installed; load them with "
            "App::Settings::FromFile and App::Settings::Install at start-up.");
    }
    return *installed;
}

bool Settings::IsInstalled() { return Installed() != nullptr; }

void Settings::Uninstall() { Installed().reset(); }

} // namespace App
