#pragma once
// The static preference access the client calls: each operation forwards to the
// run's PreferenceStore, bound by the executable (or a test) once the store is
// open. Used without a bound store, every operation throws
// InvalidOperationException. Main thread only, like the store.

#include <string>
#include <string_view>

namespace Engine {

class PreferenceStore;

class PlayerPrefs {
public:
    // Binds the store the operations use; nullptr unbinds. The store is not owned:
    // it unbinds itself when destroyed.
    static void Bind(PreferenceStore* store);
    static PreferenceStore* Bound();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // PreferenceStore::Save(): false (and an error logged) when the commit failed.
    static bool Save();
};

} // namespace Engine
