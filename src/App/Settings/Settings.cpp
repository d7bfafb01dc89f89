/*
 * Turns a flat JSON object of texts into a name-to-value map, checks it against a table of
 * required settings and keeps one installed instance for the process. FromFile reads the bytes and
 * hands them to FromText, which parses them and tests the rows marked for the load; CheckRequired
 * later tests the whole table. Install must come before Current, which throws while nothing is
 * installed. Problems with the file or a setting surface as SettingsException, naming the file
 * and, where one is at fault, the setting.
 */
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
enum class Form {
    // Any non-empty text.
    Text,
    // Exactly `length` printable ASCII characters.
    Ascii,
    // Exactly `length` ASCII letters and digits.
    LettersAndDigits,
    // "https://" and a host, optionally ":" and a port; nothing after it.
    SecureAddress,
    // Exactly `length` lower-case ASCII letters and digits.
    LowerLettersAndDigits,
};

struct Requirement {
    std::string_view name;
    Form form;
    // Read for the fixed-length forms only; Text and SecureAddress rows carry 0, which FaultOf
    // ignores.
    std::size_t length;
    // Checked by the load as well as by CheckRequired.
    bool onLoad;
};

// Row order is the order of reporting: FromText stops at the first faulty onLoad row, while
// CheckRequired lists the faults in this sequence.
constexpr Requirement kRequired[] = {
    {SettingNames::ApplicationVersion, Form::Text, 0, true},
    {SettingNames::CheckSalt, Form::Ascii, 40, true},
    {SettingNames::EncryptedPlayerPrefsKey, Form::Ascii, 32, true},
    {SettingNames::EncryptedPlayerPrefsIv, Form::Ascii, 32, true},
    {SettingNames::LocalFileSystemKey, Form::Ascii, 32, false},
    {SettingNames::LocalFileSystemIv, Form::Ascii, 32, false},
    {SettingNames::AssetBundlePadKey, Form::LettersAndDigits, 32, false},
    {SettingNames::AssetBundlePadIv, Form::LettersAndDigits, 32, false},
    {SettingNames::ApiBaseUrl, Form::SecureAddress, 0, false},
    {SettingNames::AssetServerUrl, Form::SecureAddress, 0, false},
    {SettingNames::ContactServerUrl, Form::SecureAddress, 0, false},
    {SettingNames::AttributionAppToken, Form::LowerLettersAndDigits, 12, false},
    {SettingNames::AttributionPurchaseToken, Form::LowerLettersAndDigits, 6, false},
    {SettingNames::AttributionComebackUserToken, Form::LowerLettersAndDigits, 6, false},
    {SettingNames::AttributionLevel40Token, Form::LowerLettersAndDigits, 6, false},
    {SettingNames::AttributionStoryClear1_3Token, Form::LowerLettersAndDigits, 6, false},
    {SettingNames::AttributionStoryClear5_1Token, Form::LowerLettersAndDigits, 6, false},
};

// The range 0x21 to 0x7e leaves out the space, so a key with a stray blank or line break is
// refused even when its length fits. Empty text passes; the length test in FaultOf is what stops
// it.
bool IsPrintableAscii(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte > 0x7e) return false;
    }
    return true;
}

bool IsLowerLettersAndDigits(std::string_view text) {
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

bool IsLettersAndDigits(std::string_view text) {
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// What is wrong with the setting (its value never shown), or "" when nothing is.
std::string FaultOf(const Requirement& required, const std::string* value) {
    // A null pointer stands for a name absent from the file. This has to come first, as the cases
    // below dereference the value.
    if (value == nullptr) return "is missing";
    switch (required.form) {
    case Form::Text:
        return value->empty() ? "must not be empty" : "";
    case Form::Ascii:
        return value->size() == required.length && IsPrintableAscii(*value)
                   ? ""
                   : "must be " + std::to_string(required.length) + " printable ASCII characters";
    case Form::LettersAndDigits:
        return value->size() == required.length && IsLettersAndDigits(*value)
                   ? ""
                   : "must be " + std::to_string(required.length) + " letters and digits";
    case Form::LowerLettersAndDigits:
        return value->size() == required.length && IsLowerLettersAndDigits(*value)
                   ? ""
                   : "must be " + std::to_string(required.length) + " lower-case letters and digits";
    case Form::SecureAddress:
        return Settings::IsSecureServerAddress(*value)
                   ? ""
                   : "must be \"https://\" and a host, without a path or a trailing \"/\"";
    }
    // Reached only by a value outside the enumeration, since each case returns; a new Form without
    // a case here would count as faultless.
    return "";
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Only counts up, so a count once seen never names other settings.
std::uint64_t g_InstallCount = 0;

// Holds null until Install and again after Uninstall; Current and IsInstalled tell the state by
// that.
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
    // An empty file inserts nothing and sets the fail state on the string stream, not on the file
    // stream, so it passes the check below and FromText then reports invalid JSON.
    text << in.rdbuf();
    if (in.bad()) {
        throw SettingsException("settings file " + Quoted(path) + " cannot be read");
    }
    return FromText(text.str(), path);
}

Settings Settings::FromText(std::string_view jsonText, std::string_view origin) {
    const std::string where = "settings file " + Quoted(origin);
    // With exceptions off, a syntax error yields a discarded value instead of a throw, so it can
    // be reported as a SettingsException naming the file.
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
    // Names the table doesn't know are kept too and can be read with GetString. One value that
    // isn't a string, such as a number or null, rejects the whole file.
    for (const auto& [name, value] : document.items()) {
        if (!value.is_string()) {
            throw SettingsException(where + ": setting " + Quoted(name) + " must be a text");
        }
        settings.m_Values.emplace(name, value.get<std::string>());
    }

    for (const Requirement& required : kRequired) {
        if (!required.onLoad) continue;
        const auto found = settings.m_Values.find(required.name);
        const std::string fault = FaultOf(required, found == settings.m_Values.end() ? nullptr : &found->second);
        if (!fault.empty()) throw SettingsException(where + ": setting " + Quoted(required.name) + " " + fault);
    }
    return settings;
}

// Gathers the faults into one message instead of stopping at the first. With A absent and B empty
// it ends: setting "A" is missing; setting "B" must not be empty.
void Settings::CheckRequired() const {
    std::string faults;
    for (const Requirement& required : kRequired) {
        const auto found = m_Values.find(required.name);
        const std::string fault = FaultOf(required, found == m_Values.end() ? nullptr : &found->second);
        if (fault.empty()) continue;
        faults += faults.empty() ? ": setting " : "; setting ";
        faults += Quoted(required.name) + " " + fault;
    }
    if (!faults.empty()) throw SettingsException("settings file " + Quoted(m_Origin) + faults);
}

// Both "res" and "res/" give "res/settings/settings.json"; an empty directory gives a relative
// path without a leading slash.
std::string Settings::DefaultPath(std::string_view resourcesDir) {
    std::string path(resourcesDir);
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "settings/settings.json";
}

// The reference points into this object's map and lasts no longer than the object. A setting
// present but empty is returned as it is.
const std::string& Settings::GetString(std::string_view name) const {
    const auto found = m_Values.find(name);
    if (found == m_Values.end()) {
        throw SettingsException("settings file " + Quoted(m_Origin) + ": setting " + Quoted(name) + " is missing");
    }
    return found->second;
}

bool Settings::Has(std::string_view name) const { return m_Values.find(name) != m_Values.end(); }

void Settings::Install(Settings settings) {
    // Destroys the settings installed before, so references taken from Current or its GetString
    // end here. The count moves only after the exchange has succeeded.
    Installed() = std::make_unique<Settings>(std::move(settings));
    ++g_InstallCount;
}

std::uint64_t Settings::InstallCount() { return g_InstallCount; }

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

bool Settings::IsSecureServerAddress(std::string_view address) {
    constexpr std::string_view scheme = "https://";
    // substr clamps to the text's length, so an address shorter than the scheme compares unequal
    // instead of throwing. The comparison is case-sensitive.
    if (address.substr(0, scheme.size()) != scheme) return false;
    const std::string_view host = address.substr(scheme.size());
    if (host.empty() || host.front() == ':' || host.back() == ':') return false;
    for (const char c : host) {
        // As unsigned values, bytes from 0x80 up pass the control-character test; a signed char
        // would make them negative and refuse them.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
        if (c == '/' || c == '?' || c == '#' || c == '@' || c == '\\') return false;
    }
    return true;
}

} // namespace App
