/*
 * Holds one unowned, process-wide pointer to the preference store and sends the static reads,
 * writes and Save through it. Bind must come first, because Store() throws while the pointer is
 * null.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/base/Exceptions.h"
#include "engine/base/ProcessState.h"
#include "engine/storage/PreferenceStore.h"

namespace Engine {

namespace {

PreferenceStore* s_store = nullptr;

PreferenceStore& Store() {
    if (s_store == nullptr) {
        throw InvalidOperationException(
            "PlayerPrefs used with no preference store bound: open the run's PreferenceStore and "
            "call PlayerPrefs::Bind first.");
    }
    return *s_store;
}

} // namespace

void PlayerPrefs::Bind(PreferenceStore* store) {
    // A store left bound past a process-state reset would dangle once its
    // owner is gone.
    if (store != nullptr && s_store == nullptr) {
        // Registered only when going from unbound to bound; swapping stores needs no second entry,
        // as the callback clears whichever pointer is current.
        RegisterProcessStateReset("the bound preference store", [] { s_store = nullptr; });
    }
    s_store = store;
}
// Returns null instead of throwing, so a store being destroyed can check whether it is the bound
// one.
PreferenceStore* PlayerPrefs::Bound() { return s_store; }

// A key stored as another type also yields the default: after SetFloat("a", 1), GetInt("a", 7)
// returns 7.
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
// Clears the values in memory; the file keeps its rows until Save succeeds.
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
bool PlayerPrefs::Save() { return Store().Save(); }

} // namespace Engine
