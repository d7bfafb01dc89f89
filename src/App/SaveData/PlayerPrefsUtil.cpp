/*
 * Forwards the client's plain preference calls to the engine's store and keeps no state of its
 * own. Booleans are the one type translated here: they travel through the integer calls as 1 or 0.
 */
#include "src/App/SaveData/PlayerPrefsUtil.h"

#include "engine/storage/PlayerPrefs.h"

namespace Quarn::Application::SaveData {

int PlayerPrefsUtil::GetInt(std::string_view key, int defaultValue) {
    return Engine::PlayerPrefs::GetInt(key, defaultValue);
}

float PlayerPrefsUtil::GetFloat(std::string_view key, float defaultValue) {
    return Engine::PlayerPrefs::GetFloat(key, defaultValue);
}

std::string PlayerPrefsUtil::GetString(std::string_view key, std::string_view defaultValue) {
    return Engine::PlayerPrefs::GetString(key, defaultValue);
}

bool PlayerPrefsUtil::GetBool(std::string_view key, bool defalutValue) {
    // The default is encoded the same way as a stored value, so an absent key with a true default
    // gives 1 == 1, hence true. Any integer other than 1, such as -1, reads as false.
    return GetInt(key, defalutValue ? 1 : 0) == 1;
}

void PlayerPrefsUtil::SetInt(std::string_view key, int value) { Engine::PlayerPrefs::SetInt(key, value); }

void PlayerPrefsUtil::SetFloat(std::string_view key, float value) { Engine::PlayerPrefs::SetFloat(key, value); }

void PlayerPrefsUtil::SetString(std::string_view key, std::string_view value) {
    Engine::PlayerPrefs::SetString(key, value);
}

// GetBool accepts only 1 as true, so this encoding and that test must change together.
void PlayerPrefsUtil::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

bool PlayerPrefsUtil::HasKey(std::string_view key) { return Engine::PlayerPrefs::HasKey(key); }

void PlayerPrefsUtil::DeleteKey(std::string_view key) { Engine::PlayerPrefs::DeleteKey(key); }

void PlayerPrefsUtil::DeleteAll() { Engine::PlayerPrefs::DeleteAll(); }

void PlayerPrefsUtil::Save() { Engine::PlayerPrefs::Save(); }

} // namespace Quarn::Application::SaveData
