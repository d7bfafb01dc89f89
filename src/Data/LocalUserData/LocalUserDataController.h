#pragma once
// The device-local record of the client: the account identity every request
// carries (user id, uuid and its check hash, kept in the identity model), the
// device type and application version, the master-data and asset-bundle versions
// last accepted with their re-download flags, whether the first full download has
// completed, the three volumes, the notification switch and the daily news marks.
// It loads them from the preferences, saves them back, and wipes the local
// account (Delete, CreateNewUser).
//
// One instance, owned by GlobalData, which runs Init when it creates it. Other
// components read and write the plain fields directly (the connector the versions
// and flags, the settings dialog the volumes and switch, the news the news marks).
// Main thread only.

#include "engine/core/Routine.h"

#include <memory>
#include <string>

class ILocalUserDataNeighbours;
class TakeOverController;

namespace Quarn::Domain::UserModel {
class User;
} // namespace Quarn::Domain::UserModel

class LocalUserDataController {
public:
    // `takeOver` is the take-over record loaded with this one; `user` the identity
    // model the identity texts live in.
    explicit LocalUserDataController(TakeOverController& takeOver);
    LocalUserDataController(TakeOverController& takeOver, Quarn::Domain::UserModel::User& user);
    ~LocalUserDataController();
    LocalUserDataController(const LocalUserDataController&) = delete;
    LocalUserDataController& operator=(const LocalUserDataController&) = delete;

    // The 40-character salt appended to the uuid before its hash is taken, shared
    // with the game server (the build setting "CheckSalt").
    static const std::string& CHECK_SALT();

    // 1 iOS, 2 Android.
    int device_type = 2;
    std::string app_version;
    // 1 once the full asset-bundle download has completed.
    int first_download = 0;
    float sound_bgm_val = 0.5f;
    float sound_se_val = 0.5f;
    float sound_voice_val = 1.0f;
    // 1 when push and local notifications are allowed.
    int push_switch = 1;
    // 1 once the day's news has been read; the day of the month (of now less four
    // hours) on which the news marks were last set.
    int today_news_view = 0;
    int today_num = 0;
    // Set when a response announces new master data or bundles; memory only.
    bool need_redownload_master = false;
    bool need_redownload_assetbundle = false;
    int master_version = 0;
    int assetbundle_version = 0;
    // Read by the title flow; nothing sets it.
    bool g_IsNewApp = false;

    // The identity texts, read from and written to the identity model; a text
    // read is the model's own, and changes with it.
    const std::string& uuid() const;
    void set_uuid(const std::string& value);
    const std::string& user_id() const;
    void set_user_id(const std::string& value);
    const std::string& uuid_check() const;
    void set_uuid_check(const std::string& value);

    // Both the user id and the uuid are known.
    bool Exists() const;

    // Start-up: device type 2, the application version of the build, then Load.
    void Init();
    // Reads the stored values; absent ones take their defaults. Records the
    // application version (UpdateVersionUpData) and gives the user id to the crash
    // reporter.
    void Load();
    // Stores the application version under "VERSIONUP_DELETE_DATA" and saves at
    // once when it differs from the stored one; otherwise nothing.
    void UpdateVersionUpData();
    // Writes the stored values (uuid encrypted, user id, volumes, switch, news
    // marks, first download); the store is saved by a later call.
    void UserDataSave();
    // UserDataSave, then saves the store to the device.
    void Save();
    // Saves the store when isSave is true.
    void GameDataSave(bool isSave);
    // Applies the volumes to the sound players, then UserDataSave and a save.
    void GameDataLoad();

    void RegisterDeviceType_Android();
    void RegisterDeviceType_iOS();

    // Wipes the local account (run as a routine): clears the user tables; with a
    // user id, also deletes every preference (all features' settings and the
    // identity, but the recorded application version is kept), re-reads the
    // play-mode switches and waits a frame; then re-reads the picture tutorials,
    // reloads the stored values and applies the volumes.
    Engine::Routine Delete();
    // Delete, then the success message; closing it goes to the title scene, where
    // a new uuid and account are made.
    Engine::Routine CreateNewUser();

    // The services Load, Delete and CreateNewUser reach; none until the app installs them.
    void SetNeighbours(std::shared_ptr<ILocalUserDataNeighbours> neighbours);

private:
    TakeOverController& m_TakeOver;
    Quarn::Domain::UserModel::User& m_User;
    std::shared_ptr<ILocalUserDataNeighbours> m_Neighbours;
};
