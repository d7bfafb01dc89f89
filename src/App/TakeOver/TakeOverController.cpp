/*
 * Moves the take-over record between memory and the preferences. Load fills the fields,
 * TakeOverSave writes the identity fields back, and TakeOverDelete removes them from both places,
 * while IsTakeOver judges the fields in memory only. The new-user flag has its own save and
 * delete, so it can change without touching the record.
 */
#include "src/App/TakeOver/TakeOverController.h"

#include "src/App/SaveData/LocalUserDataSaveKey.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/Data/LocalUserData/EncryptedText.h"
#include "src/Data/LocalUserData/LocalUserDataController.h"
#include "src/Data/ZR/EncryptedPlayerPrefs.h"

using Quarn::Application::SaveData::LocalUserDataSaveKey;
using Quarn::Application::SaveData::PlayerPrefsUtil;

const std::string& TakeOverController::CHECK_SALT() { return LocalUserDataController::CHECK_SALT(); }

void TakeOverController::Load() {
    takeover_uuid = LocalUserData::ReadEncryptedText(LocalUserDataSaveKey::TAKEOVER_UUID);
    takeover_user_id = PlayerPrefsUtil::GetString(LocalUserDataSaveKey::TAKEOVER_USER_ID);
    takeover_password = LocalUserData::ReadEncryptedText(LocalUserDataSaveKey::TAKEOVER_PASSWORD);
    takeover_new_user = PlayerPrefsUtil::GetInt(LocalUserDataSaveKey::TAKEOVER_NEW_USER, 0);
    takeover_pre_uuid = LocalUserData::ReadEncryptedText(LocalUserDataSaveKey::TAKEOVER_PRE_UUID);
    takeover_pre_user_id = PlayerPrefsUtil::GetString(LocalUserDataSaveKey::TAKEOVER_PRE_USER_ID);
    // The hashes are computed from the uuids just read, so these calls must follow the reads. No
    // other method here computes them, so a uuid assigned later leaves its hash as it was.
    takeover_uuid_check = LocalUserData::UuidCheck(takeover_uuid);
    takeover_pre_uuid_check = LocalUserData::UuidCheck(takeover_pre_uuid);
}

void TakeOverController::TakeOverSave() {
    ZR::EncryptedPlayerPrefs::SetString(LocalUserDataSaveKey::TAKEOVER_UUID, takeover_uuid);
    PlayerPrefsUtil::SetString(LocalUserDataSaveKey::TAKEOVER_USER_ID, takeover_user_id);
    ZR::EncryptedPlayerPrefs::SetString(LocalUserDataSaveKey::TAKEOVER_PASSWORD, takeover_password);
    ZR::EncryptedPlayerPrefs::SetString(LocalUserDataSaveKey::TAKEOVER_PRE_UUID, takeover_pre_uuid);
    PlayerPrefsUtil::SetString(LocalUserDataSaveKey::TAKEOVER_PRE_USER_ID, takeover_pre_user_id);
    PlayerPrefsUtil::Save();
}

// Clearing the fields makes IsTakeOver false at once; deleting the entries keeps it false after
// the next Load.
void TakeOverController::TakeOverDelete() {
    takeover_user_id.clear();
    takeover_password.clear();
    takeover_pre_uuid.clear();
    takeover_pre_user_id.clear();
    takeover_uuid.clear();
    PlayerPrefsUtil::DeleteKey(LocalUserDataSaveKey::TAKEOVER_USER_ID);
    ZR::EncryptedPlayerPrefs::DeleteKey(LocalUserDataSaveKey::TAKEOVER_PASSWORD);
    ZR::EncryptedPlayerPrefs::DeleteKey(LocalUserDataSaveKey::TAKEOVER_PRE_UUID);
    PlayerPrefsUtil::DeleteKey(LocalUserDataSaveKey::TAKEOVER_PRE_USER_ID);
    ZR::EncryptedPlayerPrefs::DeleteKey(LocalUserDataSaveKey::TAKEOVER_UUID);
    PlayerPrefsUtil::Save();
}

bool TakeOverController::IsTakeOver() const {
    // A user id and uuid with an empty password, for example, do not count as a pending take-over.
    return !takeover_user_id.empty() && !takeover_uuid.empty() && !takeover_password.empty();
}

void TakeOverController::TakeOverNewUserSave() {
    PlayerPrefsUtil::SetInt(LocalUserDataSaveKey::TAKEOVER_NEW_USER, takeover_new_user);
    PlayerPrefsUtil::Save();
}

// Exactly 1 counts; the default 0 that Load uses for an absent entry does not.
bool TakeOverController::IsTakeOverNewUser() const { return takeover_new_user == 1; }

void TakeOverController::TakeOverNewUserDelete() {
    PlayerPrefsUtil::DeleteKey(LocalUserDataSaveKey::TAKEOVER_NEW_USER);
    PlayerPrefsUtil::Save();
}
