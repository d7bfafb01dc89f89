/*
 * Stores typed preferences through PlayerPrefsUtil with both name and value encrypted under the
 * key and IV of the current settings. The typed setters turn their value into text and pass it to
 * SetString; the typed getters take text from GetString and parse it, returning the caller's
 * default when there is no text or it does not parse. The key and IV are looked up on each use, so
 * an entry is found again only while they stay the same.
 */
#include "src/ZR/EncryptedPlayerPrefs.h"

#include "src/App/Settings/Settings.h"
#include "src/Application/SaveData/PlayerPrefsUtil.h"
#include "src/ZR/Encrypt.h"

#include "engine/base/Format.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace ZR {

using Quarn::Application::SaveData::PlayerPrefsUtil;

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Folds only ASCII capitals of the first argument, so the second must already be lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerWord[i]) return false;
    }
    return true;
}

// Decimal integer with an optional sign, surrounding white space allowed.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Blank text or a lone sign holds no number.
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit so the long long cannot overflow. The bound is one above the
        // int maximum, which lets the digits of -2147483648 through before the sign is applied.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // Turns away 2147483648 without a minus, which the loop's bound lets pass.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

// A float in the invariant number text ("0.5", "-1.25E-05"), surrounding white
// space allowed; values beyond the float range do not parse.
std::optional<float> ParseFloat(std::string_view text) {
    text = Trim(text);
    // std::from_chars accepts a leading minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "0.5x" stops at the x and fails.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoringCase(text, "true")) return true;
    if (EqualsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}

} // namespace

const std::string& EncryptedPlayerPrefs::s_Key() {
    return App::Settings::Current().GetString(App::SettingNames::EncryptedPlayerPrefsKey);
}

const std::string& EncryptedPlayerPrefs::s_Iv() {
    return App::Settings::Current().GetString(App::SettingNames::EncryptedPlayerPrefsIv);
}

// Lookups rely on encryptData giving the same text for the same name, key and IV.
std::string EncryptedPlayerPrefs::StoredName(std::string_view iKey) {
    return Encrypt::encryptData(iKey, s_Key(), s_Iv());
}

void EncryptedPlayerPrefs::SetString(std::string_view iKey, std::string_view iValue) {
    PlayerPrefsUtil::SetString(StoredName(iKey), Encrypt::encryptData(iValue, s_Key(), s_Iv()));
}

void EncryptedPlayerPrefs::SetInt(std::string_view iKey, int iValue) {
    SetString(iKey, std::to_string(iValue));
}

void EncryptedPlayerPrefs::SetFloat(std::string_view iKey, float iValue) {
    SetString(iKey, Engine::Format("{0}", iValue));
}

void EncryptedPlayerPrefs::SetBool(std::string_view iKey, bool iValue) {
    SetString(iKey, iValue ? "True" : "False");
}

std::optional<std::string> EncryptedPlayerPrefs::GetString(std::string_view iKey, std::string_view iDefault) {
    const std::string stored = PlayerPrefsUtil::GetString(StoredName(iKey));
    // An empty stored text counts as no entry, and the default is returned without decryption.
    if (stored.empty()) return std::string(iDefault);
    return Encrypt::decryptData(stored, s_Key(), s_Iv());
}

int EncryptedPlayerPrefs::GetInt(std::string_view iKey, int iDefault) {
    const std::optional<std::string> text = GetString(iKey, std::to_string(iDefault));
    // Null can only come from the decryption step, since a missing entry already yields the
    // default's text.
    if (!text) return iDefault;
    // With no entry and a default of 7, GetString hands back "7", which parses to 7 again.
    return ParseInt(*text).value_or(iDefault);
}

float EncryptedPlayerPrefs::GetFloat(std::string_view iKey, float iDefault) {
    const std::optional<std::string> text = GetString(iKey, Engine::Format("{0}", iDefault));
    if (!text) return iDefault;
    return ParseFloat(*text).value_or(iDefault);
}

bool EncryptedPlayerPrefs::GetBool(std::string_view iKey, bool iDefault) {
    const std::optional<std::string> text = GetString(iKey, iDefault ? "True" : "False");
    if (!text) return iDefault;
    // SetBool's "True" and "False" match here because ParseBool ignores case.
    return ParseBool(*text).value_or(iDefault);
}

void EncryptedPlayerPrefs::DeleteKey(std::string_view iKey) {
    // The name must be encrypted as it was when written, or the entry would not be matched.
    PlayerPrefsUtil::DeleteKey(StoredName(iKey));
}

void EncryptedPlayerPrefs::DeleteAll() {
    // No name is passed, so nothing here limits the deletion to encrypted entries.
    PlayerPrefsUtil::DeleteAll();
}

void EncryptedPlayerPrefs::Save() {
    PlayerPrefsUtil::Save();
}

} // namespace ZR
