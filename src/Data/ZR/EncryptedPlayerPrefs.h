#pragma once
// Preferences whose names and values are both enciphered (ZR::Encrypt with this
// store's own key and IV, the build settings "EncryptedPlayerPrefsKey" and
// "EncryptedPlayerPrefsIv"), kept as text entries of the plain preference store.
// Since the cipher is deterministic, a name always enciphers to the same stored
// name (a name of up to 31 bytes to 44 Base64 characters).
//
// Values are stored as their texts: integers in decimal, floats in the default
// number text ("0.5"), flags as "True" or "False". The typed getters read the
// text back and give their default when it does not parse.
//
// A stored value that is not Base64 (damaged on the device) makes GetString and
// the typed getters throw Engine::FormatException; a value that is Base64 but does
// not decrypt reads as none (logged), and the typed getters then give their default.
//
// Writes reach the device with Save. Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace ZR {

class EncryptedPlayerPrefs {
public:
    // Stores the enciphered value under the enciphered name; not yet saved.
    static void SetString(std::string_view iKey, std::string_view iValue);
    static void SetInt(std::string_view iKey, int iValue);
    static void SetFloat(std::string_view iKey, float iValue);
    static void SetBool(std::string_view iKey, bool iValue);

    // iDefault when nothing, or the empty text, is stored under the name; else the
    // deciphered value, none when it does not decrypt.
    static std::optional<std::string> GetString(std::string_view iKey, std::string_view iDefault = {});
    static int GetInt(std::string_view iKey, int iDefault = 0);
    static float GetFloat(std::string_view iKey, float iDefault = 0.0f);
    static bool GetBool(std::string_view iKey, bool iDefault = false);

    static void DeleteKey(std::string_view iKey);
    // Deletes every preference of the store, the plain ones included.
    static void DeleteAll();
    static void Save();

    // The stored (enciphered) name of a preference name.
    static std::string StoredName(std::string_view iKey);

private:
    static const std::string& s_Key();
    static const std::string& s_Iv();
};

} // namespace ZR
