/*
 * Moves the account identity and device settings between the preferences and memory, and wipes
 * them on request. The identity texts live in the shared User model, while the other values are
 * plain fields here. Init sets the application version and then runs Load, which needs it. Delete
 * empties the store, runs Load so memory follows it, then writes the result back through
 * GameDataLoad. CreateNewUser builds on Delete and ends with a dialog that leads to the title
 * scene.
 */
#include "src/Data/LocalUserData/LocalUserDataController.h"

#include "src/App/SaveData/LocalUserDataSaveKey.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/App/Settings/Settings.h"
#include "src/App/TakeOver/TakeOverController.h"
#include "src/Data/LocalUserData/EncryptedText.h"
#include "src/Data/LocalUserData/ILocalUserDataNeighbours.h"
#include "src/Data/UserModel/User.h"
#include "src/Data/ZR/EncryptedPlayerPrefs.h"

#include "engine/base/Log.h"

using Quarn::Application::SaveData::LocalUserDataSaveKey;
using Quarn::Application::SaveData::PlayerPrefsUtil;

LocalUserDataController::LocalUserDataController(TakeOverController& takeOver)
    : LocalUserDataController(takeOver, Quarn::Domain::UserModel::User::Instance()) {}

// Both arguments are kept as references, so they must outlive the controller.
LocalUserDataController::LocalUserDataController(TakeOverController& takeOver, Quarn::Domain::UserModel::User& user)
    : m_TakeOver(takeOver), m_User(user) {}

LocalUserDataController::~LocalUserDataController() = default;

const std::string& LocalUserDataController::CHECK_SALT() {
    return App::Settings::Current().GetString(App::SettingNames::CheckSalt);
}

const std::string& LocalUserDataController::uuid() const { return m_User.Uuid.Value(); }

// Changes the uuid alone. The check hash is a separate text that Load recomputes, so code that
// sets a new uuid between loads must also set the matching hash.
void LocalUserDataController::set_uuid(const std::string& value) { m_User.Uuid.SetValue(value); }

const std::string& LocalUserDataController::user_id() const { return m_User.UserId.Value(); }

void LocalUserDataController::set_user_id(const std::string& value) { m_User.UserId.SetValue(value); }

const std::string& LocalUserDataController::uuid_check() const { return m_User.UidHash.Value(); }

void LocalUserDataController::set_uuid_check(const std::string& value) { m_User.UidHash.SetValue(value); }

bool LocalUserDataController::Exists() const { return !user_id().empty() && !uuid().empty(); }

void LocalUserDataController::Init() {
    device_type = 2;
    // Must precede Load, whose UpdateVersionUpData compares this value with the recorded one and
    // stores it when they differ.
    app_version = App::Settings::Current().GetString(App::SettingNames::ApplicationVersion);
    Load();
}

void LocalUserDataController::Load() {
    set_uuid(LocalUserData::ReadEncryptedText(LocalUserDataSaveKey::UUID));
    // Hashes the uuid just put into the model, so the order of these two calls matters. The hash
    // is derived at each load and is not among the values UserDataSave writes.
    set_uuid_check(LocalUserData::UuidCheck(uuid()));
    set_user_id(PlayerPrefsUtil::GetString(LocalUserDataSaveKey::USER_ID));
    sound_bgm_val = PlayerPrefsUtil::GetFloat(LocalUserDataSaveKey::BGM_VOL, 0.5f);
    sound_se_val = PlayerPrefsUtil::GetFloat(LocalUserDataSaveKey::SE_VOL, 0.5f);
    sound_voice_val = PlayerPrefsUtil::GetFloat(LocalUserDataSaveKey::VOICE_VOL, 1.0f);
    today_news_view = PlayerPrefsUtil::GetInt(LocalUserDataSaveKey::TODAY_NEWS_VIEW, 0);
    today_num = PlayerPrefsUtil::GetInt(LocalUserDataSaveKey::TODAY_NUM, 0);
    m_TakeOver.Load();
    push_switch = PlayerPrefsUtil::GetInt(LocalUserDataSaveKey::PUSH_SWITCH, 1);
    first_download = PlayerPrefsUtil::GetInt(LocalUserDataSaveKey::FIRST_DOWNLOAD, 0);
    UpdateVersionUpData();
    // Comes after the user id has been read. Without neighbours the step is skipped, and a later
    // SetNeighbours does not repeat it; the next Load does.
    if (m_Neighbours) m_Neighbours->SetCrashReportUserId(user_id());
}

void LocalUserDataController::UpdateVersionUpData() {
    if (PlayerPrefsUtil::GetString(LocalUserDataSaveKey::VERSIONUP_DELETE_DATA) == app_version) return;
    PlayerPrefsUtil::SetString(LocalUserDataSaveKey::VERSIONUP_DELETE_DATA, app_version);
    PlayerPrefsUtil::Save();
}

void LocalUserDataController::UserDataSave() {
    // Goes through the encrypted store because Load reads this key back with ReadEncryptedText;
    // the user id beside it is plain on both sides.
    ZR::EncryptedPlayerPrefs::SetString(LocalUserDataSaveKey::UUID, uuid());
    PlayerPrefsUtil::SetString(LocalUserDataSaveKey::USER_ID, user_id());
    PlayerPrefsUtil::SetFloat(LocalUserDataSaveKey::BGM_VOL, sound_bgm_val);
    PlayerPrefsUtil::SetFloat(LocalUserDataSaveKey::SE_VOL, sound_se_val);
    PlayerPrefsUtil::SetFloat(LocalUserDataSaveKey::VOICE_VOL, sound_voice_val);
    PlayerPrefsUtil::SetInt(LocalUserDataSaveKey::PUSH_SWITCH, push_switch);
    PlayerPrefsUtil::SetInt(LocalUserDataSaveKey::TODAY_NEWS_VIEW, today_news_view);
    PlayerPrefsUtil::SetInt(LocalUserDataSaveKey::TODAY_NUM, today_num);
    PlayerPrefsUtil::SetInt(LocalUserDataSaveKey::FIRST_DOWNLOAD, first_download);
}

void LocalUserDataController::Save() {
    UserDataSave();
    PlayerPrefsUtil::Save();
}

void LocalUserDataController::GameDataSave(bool isSave) {
    if (isSave) PlayerPrefsUtil::Save();
}

// Reads nothing from the store: it pushes the volumes already in memory to the players and writes
// the fields back, so Load has to run first.
void LocalUserDataController::GameDataLoad() {
    if (m_Neighbours) m_Neighbours->SetupSoundVolume();
    UserDataSave();
    PlayerPrefsUtil::Save();
}

void LocalUserDataController::RegisterDeviceType_Android() { device_type = 2; }

void LocalUserDataController::RegisterDeviceType_iOS() { device_type = 1; }

Engine::Routine LocalUserDataController::Delete() {
    Engine::Log::Info("UserDataDelete");
    // Taken before DeleteAll can remove it and put back before Load, so UpdateVersionUpData
    // compares against the version recorded before the wipe.
    const std::string versionText = PlayerPrefsUtil::GetString(LocalUserDataSaveKey::VERSIONUP_DELETE_DATA);
    // Held for the whole routine: the neighbours may be replaced while it waits.
    const std::shared_ptr<ILocalUserDataNeighbours> neighbours = m_Neighbours;
    if (neighbours) neighbours->ClearUserTables();

    // Without a user id the preferences survive, so the Load below brings back the stored uuid and
    // volumes.
    if (!user_id().empty()) {
        PlayerPrefsUtil::DeleteAll();
        if (neighbours) neighbours->InitializePlayModes();
        // Refreshes the id from the emptied store before the wait, so the old one does not linger
        // in the model during that frame. The uuid follows only in Load.
        set_user_id(PlayerPrefsUtil::GetString(LocalUserDataSaveKey::USER_ID));
        co_await Engine::NextFrame{};
    }

    if (neighbours) neighbours->InitializePictureTutorials();
    PlayerPrefsUtil::SetString(LocalUserDataSaveKey::VERSIONUP_DELETE_DATA, versionText);
    Load();
    GameDataLoad();
}

Engine::Routine LocalUserDataController::CreateNewUser() {
    co_await Delete();
    // Fetched after the wipe has finished, so services installed while Delete was waiting are the
    // ones used.
    const std::shared_ptr<ILocalUserDataNeighbours> neighbours = m_Neighbours;
    if (!neighbours) {
        Engine::Log::Warning("CreateNewUser: the local account was wiped, but no dialog or scene "
                             "service is installed to show the message and return to the title.");
        co_return;
    }
    // The controller lives for the whole run, so the dialog may call back into it
    // whenever it closes; the title is reached through the services installed then.
    neighbours->OpenCreateNewUserMessage([this] {
        // Checked again because the services may have been replaced or removed while the dialog
        // was open.
        if (m_Neighbours) m_Neighbours->LoadTitleScene();
    });
}

void LocalUserDataController::SetNeighbours(std::shared_ptr<ILocalUserDataNeighbours> neighbours) {
    // Passing null is allowed and turns the optional steps off again.
    m_Neighbours = std::move(neighbours);
}
