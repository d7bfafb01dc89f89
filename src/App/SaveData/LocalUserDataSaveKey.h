#pragma once
// The preference keys of the local user data and of the account take-over. Each
// key's text equals its constant's name. Which store each key lives in (plain or
// encrypted), its type and its default are set by the code that reads it:
//
//   UUID                  text     encrypted  ""    the installation's uuid
//   USER_ID               text     plain      ""    the server's user id of this device
//   BGM_VOL               float    plain      0.5   music volume
//   SE_VOL                float    plain      0.5   sound-effect volume
//   VOICE_VOL             float    plain      1.0   voice volume
//   TODAY_NEWS_VIEW       integer  plain      0     1 once the day's news was read
//   TODAY_NUM             integer  plain      0     day of the month of the news marks
//   FIRST_DOWNLOAD        integer  plain      0     1 once the first full download is done
//   AGREEMENT             integer  plain      0     terms-of-service version agreed to
//   TAKEOVER_USER_ID      text     plain      ""    account take-over data
//   TAKEOVER_UUID         text     encrypted  ""
//   TAKEOVER_PASSWORD     text     encrypted  ""
//   TAKEOVER_NEW_USER     integer  plain      0     user re-created after an identity error
//   TAKEOVER_PRE_USER_ID  text     plain      ""    the user id before the take-over
//   TAKEOVER_PRE_UUID     text     encrypted  ""    the uuid before the take-over
//   PUSH_SWITCH           integer  plain      1     notifications on (1) or off (0)
//   VERSIONUP_DELETE_DATA text     plain      ""    application version at the last load

#include <string_view>

namespace Quarn::Application::SaveData {

class LocalUserDataSaveKey {
public:
    static constexpr std::string_view UUID = "UUID";
    static constexpr std::string_view USER_ID = "USER_ID";
    static constexpr std::string_view BGM_VOL = "BGM_VOL";
    static constexpr std::string_view SE_VOL = "SE_VOL";
    static constexpr std::string_view VOICE_VOL = "VOICE_VOL";
    static constexpr std::string_view TODAY_NEWS_VIEW = "TODAY_NEWS_VIEW";
    static constexpr std::string_view TODAY_NUM = "TODAY_NUM";
    static constexpr std::string_view FIRST_DOWNLOAD = "FIRST_DOWNLOAD";
    static constexpr std::string_view AGREEMENT = "AGREEMENT";
    static constexpr std::string_view TAKEOVER_USER_ID = "TAKEOVER_USER_ID";
    static constexpr std::string_view TAKEOVER_UUID = "TAKEOVER_UUID";
    static constexpr std::string_view TAKEOVER_PASSWORD = "TAKEOVER_PASSWORD";
    static constexpr std::string_view TAKEOVER_NEW_USER = "TAKEOVER_NEW_USER";
    static constexpr std::string_view TAKEOVER_PRE_USER_ID = "TAKEOVER_PRE_USER_ID";
    static constexpr std::string_view TAKEOVER_PRE_UUID = "TAKEOVER_PRE_UUID";
    static constexpr std::string_view PUSH_SWITCH = "PUSH_SWITCH";
    static constexpr std::string_view VERSIONUP_DELETE_DATA = "VERSIONUP_DELETE_DATA";
};

} // namespace Quarn::Application::SaveData
