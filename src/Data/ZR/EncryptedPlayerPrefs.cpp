/*
 * Values travel as text: each typed setter formats its value and passes it to SetString, which
 * enciphers name and value separately with one key and IV and hands both to PlayerPrefsUtil. The
 * typed getters go the other way through GetString, then parse the text. Name and value must be
 * enciphered with the same settings at writing and at reading, since a changed key or IV gives
 * other stored names and older entries are no longer found.
 */
#include "src/Data/ZR/EncryptedPlayerPrefs.h"

#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/App/Settings/Settings.h"
#include "src/Data/ZR/Encrypt.h"

#include "engine/base/Format.h"
#include "engine/base/Text.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

namespace ZR {

using Quarn::Application::SaveData::PlayerPrefsUtil;

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A float in the invariant number text ("0.5", "-1.25E-05"), surrounding white
// space allowed; values beyond the float range do not parse.
std::optional<float> ParseFloat(std::string_view text) {
    // std::from_chars takes neither leading white space nor a plus sign, so both are removed
    // first.
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed: "0.5" gives 0.5, while "0.5x" stops at the x and gives
    // none.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    // Case and outer white space do not matter, so the "True" that SetBool writes and a " true "
    // both read as true; "1" gives none.
    text = Trim(text);
    if (Engine::Ascii::EqualsIgnoreCase(text, "true")) return true;
    if (Engine::Ascii::EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

} // namespace

// Asked of the current settings at each use; no copy is kept here.
const std::string& EncryptedPlayerPrefs::s_Key() {
    return App::Settings::Current().GetString(App::SettingNames::EncryptedPlayerPrefsKey);
}

const std::string& EncryptedPlayerPrefs::s_Iv() {
    return App::Settings::Current().GetString(App::SettingNames::EncryptedPlayerPrefsIv);
}

std::string EncryptedPlayerPrefs::StoredName(std::string_view iKey) {
    return Encrypt::encryptData(iKey, s_Key(), s_Iv());
}

void EncryptedPlayerPrefs::SetString(std::string_view iKey, std::string_view iValue) {
    PlayerPrefsUtil::SetString(StoredName(iKey), Encrypt::encryptData(iValue, s_Key(), s_Iv()));
}

void EncryptedPlayerPrefs::SetInt(std::string_view iKey, int iValue) { SetString(iKey, std::to_string(iValue)); }

void EncryptedPlayerPrefs::SetFloat(std::string_view iKey, float iValue) {
    SetString(iKey, Engine::Format("{0}", iValue));
}

void EncryptedPlayerPrefs::SetBool(std::string_view iKey, bool iValue) { SetString(iKey, iValue ? "True" : "False"); }

std::optional<std::string> EncryptedPlayerPrefs::GetString(std::string_view iKey, std::string_view iDefault) {
    const std::string stored = PlayerPrefsUtil::GetString(StoredName(iKey));
    // PKCS7 pads even an empty text to a full block, so a stored empty value is not empty here and
    // deciphers back to the empty text. An empty entry thus means that nothing was stored or that
    // encryption failed, and the default is returned without passing through the cipher.
    if (stored.empty()) return std::string(iDefault);
    return Encrypt::decryptData(stored, s_Key(), s_Iv());
}

int EncryptedPlayerPrefs::GetInt(std::string_view iKey, int iDefault) {
    // The default goes in as text and is parsed back like a stored value: with nothing stored, 7
    // becomes "7" and then 7 again. A value that does not decrypt skips the parsing.
    const std::optional<std::string> text = GetString(iKey, std::to_string(iDefault));
    if (!text) return iDefault;
    return Engine::TryParseInt32(*text).value_or(iDefault);
}

float EncryptedPlayerPrefs::GetFloat(std::string_view iKey, float iDefault) {
    const std::optional<std::string> text = GetString(iKey, Engine::Format("{0}", iDefault));
    if (!text) return iDefault;
    return ParseFloat(*text).value_or(iDefault);
}

bool EncryptedPlayerPrefs::GetBool(std::string_view iKey, bool iDefault) {
    const std::optional<std::string> text = GetString(iKey, iDefault ? "True" : "False");
    if (!text) return iDefault;
    return ParseBool(*text).value_or(iDefault);
}

void EncryptedPlayerPrefs::DeleteKey(std::string_view iKey) { PlayerPrefsUtil::DeleteKey(StoredName(iKey)); }

void EncryptedPlayerPrefs::DeleteAll() { PlayerPrefsUtil::DeleteAll(); }

void EncryptedPlayerPrefs::Save() { PlayerPrefsUtil::Save(); }

} // namespace ZR
