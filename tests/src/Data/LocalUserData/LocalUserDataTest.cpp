/*
 * Exercises a LocalUserDataController over a preference store that Restart() takes back to its
 * last save, checking what is loaded, written, wiped and announced. Start() builds fresh identity
 * models, puts the controller over them, attaches a recording neighbour and runs Init(), so every
 * case sees the client as at launch. Deleting and creating a user are coroutines; they run on a
 * component of a Runtime with a manual clock and go on when a test calls Frame(). The recorder
 * keeps the order of the outgoing calls and snapshots some state as they arrive, because the order
 * of wiping, restoring and announcing is part of what is tested.
 */
#include "src/App/SaveData/LocalUserDataSaveKey.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/App/TakeOver/TakeOverController.h"
#include "src/Data/LocalUserData/ILocalUserDataNeighbours.h"
#include "src/Data/LocalUserData/LocalUserDataController.h"
#include "src/Data/UserModel/User.h"
#include "src/Data/ZR/CryptoUtil.h"
#include "src/Data/ZR/EncryptedPlayerPrefs.h"

#include "tests/src/Data/ZR/PreferencesFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Quarn::Application::SaveData::LocalUserDataSaveKey;
using Quarn::Application::SaveData::PlayerPrefsUtil;
using Quarn::Domain::UserModel::User;

// Records what the local user data asks of the rest of the client, with what
// the preferences held at that moment.
class RecordingNeighbours final : public ILocalUserDataNeighbours {
public:
    // The controller is not owned and is read inside the callbacks below, so it has to be alive
    // whenever one of them runs.
    explicit RecordingNeighbours(const LocalUserDataController& data) : m_Data(data) {}

    // Kept in order of arrival and compared as a whole list, so an extra, missing or reordered
    // call fails a test.
    std::vector<std::string> calls;
    // -1 is no volume used here, so a sound setup that never ran cannot pass for the expected 0.5.
    float bgmAtSetup = -1.0f;
    bool storeEmptyAtMessage = false;
    // Empty until a message has been opened; the tests use that to see whether it was.
    std::function<void()> onMessageClosed;

    void ClearUserTables() override { calls.push_back("ClearUserTables"); }
    // The play modes have to be reset after the preferences are wiped. If AUTO_FAST_KEY is still
    // stored, the recorded text carries "(stale)" and no longer matches the expected list.
    void InitializePlayModes() override {
        calls.push_back(PlayerPrefsUtil::HasKey("AUTO_FAST_KEY") ? "InitializePlayModes(stale)"
                                                                 : "InitializePlayModes");
    }
    void InitializePictureTutorials() override { calls.push_back("InitializePictureTutorials"); }
    // Copies the volume at the time of the call, which tells defaults restored before the sound
    // setup from defaults restored after it.
    void SetupSoundVolume() override {
        calls.push_back("SetupSoundVolume");
        bgmAtSetup = m_Data.sound_bgm_val;
    }
    void SetCrashReportUserId(const std::string& userId) override {
        calls.push_back("SetCrashReportUserId(" + userId + ")");
    }
    // Only stores the callback. The message stays open until a test invokes it, so the steps
    // before and after closing can be checked apart.
    void OpenCreateNewUserMessage(std::function<void()> onClosed) override {
        calls.push_back("OpenCreateNewUserMessage");
        // Needs both the stored SORT_TYPE gone and the user id in memory cleared. It is taken now
        // because a check after the routine could not show that the wipe came first.
        storeEmptyAtMessage = !PlayerPrefsUtil::HasKey("SORT_TYPE") && m_Data.user_id().empty();
        onMessageClosed = std::move(onClosed);
    }
    void LoadTitleScene() override { calls.push_back("LoadTitleScene"); }

private:
    const LocalUserDataController& m_Data;
};

// Has no behaviour of its own; it is there because a coroutine is started on a component.
class RoutineHost final : public Engine::Component {};

class LocalUserDataTest : public IdentityTests::PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        m_Runtime = std::make_unique<Engine::Runtime>(m_Clock);
        m_Host = Engine::GameObject::Create("RoutineHost")->AddComponent<RoutineHost>();
    }
    void TearDown() override {
        // The runtime goes before the base fixture tears down, the reverse of SetUp().
        m_Runtime.reset();
        PreferencesTest::TearDown();
    }

    // A controller over a fresh identity model, as at the start of a run.
    std::unique_ptr<LocalUserDataController> Start() {
        // These replace the models that an earlier controller was given by reference, so a
        // controller from a previous Start() must not be used for further work after this.
        m_User = std::make_unique<User>();
        m_TakeOver = std::make_unique<TakeOverController>();
        auto data = std::make_unique<LocalUserDataController>(*m_TakeOver, *m_User);
        // The recorder needs the finished controller, and it must be attached before Init(), which
        // already reports the user id for crash reports.
        m_Neighbours = std::make_shared<RecordingNeighbours>(*data);
        data->SetNeighbours(m_Neighbours);
        data->Init();
        return data;
    }

    // The routine runs up to its first wait at once: one that has nothing to wait for is done when
    // this returns.
    Engine::Coroutine Run(Engine::Routine routine) { return m_Host->StartCoroutine(std::move(routine)); }
    // Moves the clock by a sixtieth of a second and then ticks, which lets a waiting coroutine go
    // on.
    void Frame() {
        m_Clock.Advance(1.0 / 60.0);
        m_Runtime->Tick();
    }

    static std::string Version() { return App::Settings::Current().GetString("ApplicationVersion"); }
    static std::string Hash(const std::string& uuid) {
        return CryptoUtil::Md5Sum(uuid + App::Settings::Current().GetString("CheckSalt"));
    }

    // A device with an account and settings of several features.
    void StoreAccount() {
        // Goes through a controller of its own and saves in three places: the user data, the
        // takeover data and two preferences written directly. Callers restart afterwards, so they
        // find only what was really saved.
        auto data = Start();
        data->set_uuid("uuid-1");
        data->set_user_id("1001");
        data->sound_bgm_val = 0.1f;
        data->sound_se_val = 0.2f;
        data->sound_voice_val = 0.3f;
        // Like the volumes above, these differ from the defaults (push_switch 1, first_download
        // 0), so a reset to defaults is visible.
        data->push_switch = 0;
        data->first_download = 1;
        data->Save();
        m_TakeOver->takeover_user_id = "5005";
        m_TakeOver->takeover_uuid = "uuid-5";
        m_TakeOver->takeover_password = "pass";
        m_TakeOver->TakeOverSave();
        PlayerPrefsUtil::SetInt("SORT_TYPE", 3);
        PlayerPrefsUtil::SetInt("AUTO_FAST_KEY", 1);
        PlayerPrefsUtil::Save();
    }

    // Declared before the runtime that is built on it, and therefore destroyed after it.
    Engine::ManualClock m_Clock;
    std::unique_ptr<Engine::Runtime> m_Runtime;
    Engine::Handle<RoutineHost> m_Host;
    std::unique_ptr<User> m_User;
    std::unique_ptr<TakeOverController> m_TakeOver;
    std::shared_ptr<RecordingNeighbours> m_Neighbours;
};

TEST_F(LocalUserDataTest, FirstStartOnAnEmptyStore) {
    auto data = Start();
    EXPECT_EQ(data->user_id(), "");
    EXPECT_EQ(data->uuid(), "");
    EXPECT_EQ(data->uuid_check(), Hash("")); // the hash of the salt alone
    EXPECT_FALSE(data->Exists());
    EXPECT_EQ(data->sound_bgm_val, 0.5f);
    EXPECT_EQ(data->sound_se_val, 0.5f);
    EXPECT_EQ(data->sound_voice_val, 1.0f);
    EXPECT_EQ(data->push_switch, 1);
    EXPECT_EQ(data->first_download, 0);
    EXPECT_EQ(data->today_news_view, 0);
    EXPECT_EQ(data->today_num, 0);
    // The same value that RegisterDeviceType_Android() sets.
    EXPECT_EQ(data->device_type, 2);
    EXPECT_EQ(data->app_version, Version());
    EXPECT_FALSE(data->need_redownload_master);
    EXPECT_FALSE(data->g_IsNewApp);
    EXPECT_EQ(m_Neighbours->calls, std::vector<std::string>{"SetCrashReportUserId()"});

    // The version was recorded and saved at once.
    EXPECT_FALSE(Store().HasUnsavedChanges());
    Restart();
    EXPECT_EQ(PlayerPrefsUtil::GetString(LocalUserDataSaveKey::VERSIONUP_DELETE_DATA), Version());
}

TEST_F(LocalUserDataTest, TheVersionIsRewrittenOnlyWhenItChanged) {
    // Init() has to replace this and save at once, or Restart() would bring "0.9.0" back.
    PlayerPrefsUtil::SetString(LocalUserDataSaveKey::VERSIONUP_DELETE_DATA, "0.9.0");
    PlayerPrefsUtil::Save();
    auto data = Start();
    Restart();
    EXPECT_EQ(PlayerPrefsUtil::GetString(LocalUserDataSaveKey::VERSIONUP_DELETE_DATA), Version());

    // Same version: nothing is written, so nothing is left to save either.
    PlayerPrefsUtil::SetString("UNSAVED", "x");
    // A save made in here would carry UNSAVED along with it. The key therefore works as a probe:
    // it must still be pending after the call and be lost at the restart.
    data->UpdateVersionUpData();
    EXPECT_TRUE(Store().HasUnsavedChanges());
    Restart();
    EXPECT_FALSE(PlayerPrefsUtil::HasKey("UNSAVED"));
}

TEST_F(LocalUserDataTest, SaveWritesTheStoredValuesAndSavesThem) {
    {
        // The controller lives only in this block, so the one started after the restart can get
        // its values from the store alone.
        auto data = Start();
        data->set_uuid("123e4567-e89b-12d3-a456-426614174000");
        data->set_user_id("1001");
        data->sound_bgm_val = 0.25f;
        data->sound_se_val = 0.75f;
        // Zero is a real stored value; taking it for "nothing stored" would give the default 1.0.
        data->sound_voice_val = 0.0f;
        data->push_switch = 0;
        data->today_news_view = 1;
        data->today_num = 17;
        data->first_download = 1;
        data->master_version = 99; // memory only
        data->Save();
    }
    Restart();
    auto data = Start();
    EXPECT_EQ(data->uuid(), "123e4567-e89b-12d3-a456-426614174000");
    EXPECT_EQ(data->uuid_check(), Hash("123e4567-e89b-12d3-a456-426614174000"));
    EXPECT_EQ(data->user_id(), "1001");
    EXPECT_TRUE(data->Exists());
    EXPECT_EQ(data->sound_bgm_val, 0.25f);
    EXPECT_EQ(data->sound_se_val, 0.75f);
    EXPECT_EQ(data->sound_voice_val, 0.0f);
    EXPECT_EQ(data->push_switch, 0);
    EXPECT_EQ(data->today_news_view, 1);
    EXPECT_EQ(data->today_num, 17);
    EXPECT_EQ(data->first_download, 1);
    EXPECT_EQ(data->master_version, 0);

    // The uuid is kept enciphered, the user id plainly.
    EXPECT_FALSE(PlayerPrefsUtil::HasKey(LocalUserDataSaveKey::UUID));
    EXPECT_EQ(ZR::EncryptedPlayerPrefs::GetString(LocalUserDataSaveKey::UUID), "123e4567-e89b-12d3-a456-426614174000");
    EXPECT_EQ(PlayerPrefsUtil::GetString(LocalUserDataSaveKey::USER_ID), "1001");
}

// UserDataSave() and GameDataSave(false) change the preferences without saving them, so the
// restart loses the user id and the volume falls back from 0.25 to 0.5. With GameDataSave(true)
// the same volume survives.
TEST_F(LocalUserDataTest, UserDataSaveAloneLeavesTheSaveToALaterCall) {
    {
        auto data = Start();
        data->set_user_id("1001");
        data->sound_bgm_val = 0.25f;
        data->UserDataSave();
        EXPECT_TRUE(Store().HasUnsavedChanges());
        data->GameDataSave(false);
        EXPECT_TRUE(Store().HasUnsavedChanges());
    }
    Restart();
    auto data = Start();
    EXPECT_EQ(data->user_id(), "");
    EXPECT_EQ(data->sound_bgm_val, 0.5f);

    data->sound_bgm_val = 0.25f;
    data->UserDataSave();
    data->GameDataSave(true);
    Restart();
    EXPECT_EQ(Start()->sound_bgm_val, 0.25f);
}

// With a user id the deletion has two stages with a frame between them. Before the wait the user
// tables are cleared, the preferences wiped and the play modes reset; after it the tutorials, the
// crash report id and the sound are set up again from the defaults.
TEST_F(LocalUserDataTest, DeleteWithAUserIdWipesEveryPreferenceButTheVersion) {
    StoreAccount();
    Restart();
    auto data = Start();
    ASSERT_TRUE(data->Exists());
    ASSERT_TRUE(m_TakeOver->IsTakeOver());
    // Drops the call that Init() made, leaving only those of the deletion.
    m_Neighbours->calls.clear();

    TestSupport::LogCapture log;
    Engine::Coroutine deleting = Run(data->Delete());
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "UserDataDelete"));
    EXPECT_FALSE(deleting.IsDone());
    EXPECT_EQ(m_Neighbours->calls, (std::vector<std::string>{"ClearUserTables", "InitializePlayModes"}));
    EXPECT_FALSE(PlayerPrefsUtil::HasKey("SORT_TYPE"));
    EXPECT_EQ(data->user_id(), "");

    Frame();
    ASSERT_TRUE(deleting.IsDone());
    EXPECT_EQ(m_Neighbours->calls,
              (std::vector<std::string>{"ClearUserTables", "InitializePlayModes", "InitializePictureTutorials",
                                        "SetCrashReportUserId()", "SetupSoundVolume"}));
    // The account had 0.1, so 0.5 here means that the default was back before the sound was set
    // up.
    EXPECT_EQ(m_Neighbours->bgmAtSetup, 0.5f);
    EXPECT_EQ(data->uuid(), "");
    EXPECT_FALSE(data->Exists());
    EXPECT_EQ(data->sound_bgm_val, 0.5f);
    EXPECT_EQ(data->sound_se_val, 0.5f);
    EXPECT_EQ(data->sound_voice_val, 1.0f);
    EXPECT_EQ(data->push_switch, 1);
    EXPECT_EQ(data->first_download, 0);
    // The takeover data held in memory has to go as well as its preferences.
    EXPECT_FALSE(m_TakeOver->IsTakeOver());

    // All of it is saved: the next start finds the wiped store with the version.
    Restart();
    EXPECT_FALSE(PlayerPrefsUtil::HasKey("SORT_TYPE"));
    EXPECT_FALSE(PlayerPrefsUtil::HasKey("AUTO_FAST_KEY"));
    EXPECT_EQ(PlayerPrefsUtil::GetString(LocalUserDataSaveKey::USER_ID), "");
    EXPECT_EQ(PlayerPrefsUtil::GetString(LocalUserDataSaveKey::TAKEOVER_USER_ID), "");
    // No Start() follows the restart, so this version was left by Delete() and not written by a
    // later Init().
    EXPECT_EQ(PlayerPrefsUtil::GetString(LocalUserDataSaveKey::VERSIONUP_DELETE_DATA), Version());
    // The fallback -1 would show a missing key: the default volume is really in the store, not
    // just in memory.
    EXPECT_EQ(PlayerPrefsUtil::GetFloat(LocalUserDataSaveKey::BGM_VOL, -1.0f), 0.5f);
}

// Without a user id there is no wipe. InitializePlayModes is therefore missing from the calls, the
// routine never waits, and the stored volume 0.1 stays in force.
TEST_F(LocalUserDataTest, DeleteWithoutAUserIdKeepsThePreferences) {
    PlayerPrefsUtil::SetInt("SORT_TYPE", 3);
    PlayerPrefsUtil::SetFloat(LocalUserDataSaveKey::BGM_VOL, 0.1f);
    PlayerPrefsUtil::Save();
    auto data = Start();
    m_Neighbours->calls.clear();

    Engine::Coroutine deleting = Run(data->Delete());
    EXPECT_TRUE(deleting.IsDone()); // nothing to wait for
    EXPECT_EQ(m_Neighbours->calls, (std::vector<std::string>{"ClearUserTables", "InitializePictureTutorials",
                                                             "SetCrashReportUserId()", "SetupSoundVolume"}));
    EXPECT_EQ(PlayerPrefsUtil::GetInt("SORT_TYPE"), 3);
    EXPECT_EQ(data->sound_bgm_val, 0.1f);
}

TEST_F(LocalUserDataTest, CreateNewUserShowsItsMessageAfterTheWipeAndGoesToTheTitleWhenItCloses) {
    StoreAccount();
    Restart();
    auto data = Start();
    m_Neighbours->calls.clear();

    Engine::Coroutine creating = Run(data->CreateNewUser());
    // The deletion inside is still at its wait, so the message must not be open yet.
    EXPECT_FALSE(static_cast<bool>(m_Neighbours->onMessageClosed));
    Frame();
    // The routine ends once the message is open; going to the title is left to the closing
    // callback.
    EXPECT_TRUE(creating.IsDone());
    ASSERT_TRUE(static_cast<bool>(m_Neighbours->onMessageClosed));
    EXPECT_TRUE(m_Neighbours->storeEmptyAtMessage);
    EXPECT_EQ(m_Neighbours->calls.back(), "OpenCreateNewUserMessage");

    // A further frame changes nothing: only closing the message leads to the title.
    Frame();
    EXPECT_EQ(m_Neighbours->calls.back(), "OpenCreateNewUserMessage");
    m_Neighbours->onMessageClosed();
    EXPECT_EQ(m_Neighbours->calls.back(), "LoadTitleScene");
}

TEST_F(LocalUserDataTest, ADamagedStoredUuidReadsAsNoIdentity) {
    // Written under the name the enciphered value uses, so that reading the uuid meets it. The
    // asterisk is outside the base64 alphabet, so the text cannot be decoded.
    PlayerPrefsUtil::SetString(ZR::EncryptedPlayerPrefs::StoredName(LocalUserDataSaveKey::UUID), "not*base64");
    PlayerPrefsUtil::SetString(LocalUserDataSaveKey::USER_ID, "1001");
    TestSupport::LogCapture log;
    std::unique_ptr<LocalUserDataController> data;
    ASSERT_NO_THROW(data = Start());
    EXPECT_EQ(data->uuid(), "");
    EXPECT_EQ(data->user_id(), "1001");
    // A user id without a uuid does not count as an existing account.
    EXPECT_FALSE(data->Exists());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "\"UUID\""));
}

TEST_F(LocalUserDataTest, DeviceTypeRegistration) {
    auto data = Start();
    // Called first because a new controller already has 2; the second call then has a change to
    // show.
    data->RegisterDeviceType_iOS();
    EXPECT_EQ(data->device_type, 1);
    data->RegisterDeviceType_Android();
    EXPECT_EQ(data->device_type, 2);
}

} // namespace
