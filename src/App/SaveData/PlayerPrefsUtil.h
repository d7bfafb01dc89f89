#pragma once
// The client's plain preference access, over the engine's preference store. A key
// holds one integer (32-bit), float (32-bit) or text; a key absent, or written with
// another type, reads as the default. Writes are seen at once and reach the device
// with the next Save. Main thread only.
//
// Values that must not be readable on the device go through
// ZR::EncryptedPlayerPrefs, which keeps its entries in the same store.

#include <string>
#include <string_view>

namespace Quarn::Application::SaveData {

class PlayerPrefsUtil {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // Reads the key as an integer (1 standing for a true default, 0 for false) and
    // answers whether it equals 1: a stored 2 reads as false.
    static bool GetBool(std::string_view key, bool defalutValue);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // Stores 1 for true, 0 for false.
    static void SetBool(std::string_view key, bool value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Removes every key of the store, the encrypted entries included.
    static void DeleteAll();
    // Writes the store to the device. A failed write is logged by the store, which
    // keeps the values and tries again at the next Save.
    static void Save();
};

} // namespace Quarn::Application::SaveData
