#pragma once
// The take-over record: while an account moves to this device, the identity to
// take over and the device's identity before it, kept in the preferences so that
// a take-over interrupted between its two server requests can be settled at the
// next start. It also keeps the flag by which the request connector marks a user
// re-created after an identity error.
//
// The uuids and the password live in the encrypted preferences, the user ids and
// the flag in the plain ones; the check hashes are derived from the uuids. One
// instance, held by GlobalData and loaded with the local user data. Main thread
// only.

#include <string>

class TakeOverController {
public:
    // 1 while the connector marks its account requests as a re-creation.
    int takeover_new_user = 0;
    std::string takeover_user_id;
    std::string takeover_uuid;
    std::string takeover_uuid_check;
    std::string takeover_password;
    std::string takeover_pre_user_id;
    std::string takeover_pre_uuid;
    std::string takeover_pre_uuid_check;

    // The salt of the local user data.
    static const std::string& CHECK_SALT();

    // Reads the record (absent values read as empty, the flag as 0) and derives
    // both check hashes.
    void Load();
    // Writes the take-over uuid, user id, password, previous uuid and previous user
    // id, and saves the store. The hashes and the flag are not written.
    void TakeOverSave();
    // Empties those five and deletes their entries, then saves. The new-user flag
    // and the hashes are left as they are.
    void TakeOverDelete();
    // A take-over is pending: take-over user id, uuid and password are all set (the
    // previous identity does not matter).
    bool IsTakeOver() const;

    // Writes the flag and saves.
    void TakeOverNewUserSave();
    bool IsTakeOverNewUser() const;
    // Deletes the flag's entry and saves; the flag in memory keeps its value.
    void TakeOverNewUserDelete();
};
