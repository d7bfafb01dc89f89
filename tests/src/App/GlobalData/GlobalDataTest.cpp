// The holder is made once per process, so its first use is tested in a process
// of its own, in one test that walks through the whole run.

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/SaveData/LocalUserDataSaveKey.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/Data/UserModel/User.h"
#include "src/Data/ZR/EncryptedPlayerPrefs.h"

#include "tests/src/Data/ZR/PreferencesFixture.h"

#include <gtest/gtest.h>

namespace {

using Quarn::Application::SaveData::LocalUserDataSaveKey;
using Quarn::Application::SaveData::PlayerPrefsUtil;

class GlobalDataTest : public IdentityTests::PreferencesTest {};

TEST_F(GlobalDataTest, TheFirstGetLoadsTheStoredStateAndLaterOnesReturnTheSameHolder) {
    // What an earlier run left: an identity, volumes and a pending take-over.
    ZR::EncryptedPlayerPrefs::SetString(LocalUserDataSaveKey::UUID, "uuid-earlier");
    PlayerPrefsUtil::SetString(LocalUserDataSaveKey::USER_ID, "1001");
    PlayerPrefsUtil::SetFloat(LocalUserDataSaveKey::SE_VOL, 0.2f);
    PlayerPrefsUtil::SetInt(LocalUserDataSaveKey::FIRST_DOWNLOAD, 1);
    PlayerPrefsUtil::SetString(LocalUserDataSaveKey::TAKEOVER_USER_ID, "5005");
    ZR::EncryptedPlayerPrefs::SetString(LocalUserDataSaveKey::TAKEOVER_UUID, "uuid-5");
    ZR::EncryptedPlayerPrefs::SetString(LocalUserDataSaveKey::TAKEOVER_PASSWORD, "pass");
    PlayerPrefsUtil::Save();

    GlobalData& data = GlobalData::Get();
    EXPECT_EQ(data.localUserData.user_id(), "1001");
    EXPECT_EQ(data.localUserData.uuid(), "uuid-earlier");
    EXPECT_EQ(Quarn::Domain::UserModel::User::Instance().Uuid.Value(), "uuid-earlier");
    EXPECT_EQ(data.localUserData.sound_se_val, 0.2f);
    EXPECT_EQ(data.localUserData.first_download, 1);
    EXPECT_EQ(data.localUserData.device_type, 2);
    EXPECT_EQ(data.localUserData.app_version, App::Settings::Current().GetString("ApplicationVersion"));
    EXPECT_TRUE(data.takeOver.IsTakeOver());

    // Later calls neither make a new holder nor load again.
    PlayerPrefsUtil::SetString(LocalUserDataSaveKey::USER_ID, "2002");
    data.localUserData.sound_se_val = 0.9f;
    GlobalData& again = GlobalData::Get();
    EXPECT_EQ(&again, &data);
    EXPECT_EQ(&again.takeOver, &data.takeOver);
    EXPECT_EQ(again.localUserData.user_id(), "1001");
    EXPECT_EQ(again.localUserData.sound_se_val, 0.9f);

    // Forgetting the master data: the deleter runs and first_download 0 is saved.
    int deletions = 0;
    GlobalData::SetLocalMasterDataDeleter([&] { ++deletions; });
    data.DeleteMasterData();
    GlobalData::SetLocalMasterDataDeleter({});
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(data.localUserData.first_download, 0);
    EXPECT_FALSE(Store().HasUnsavedChanges());
    Restart();
    EXPECT_EQ(PlayerPrefsUtil::GetInt(LocalUserDataSaveKey::FIRST_DOWNLOAD, -1), 0);
    EXPECT_EQ(PlayerPrefsUtil::GetString(LocalUserDataSaveKey::USER_ID), "1001");
}

} // namespace
