/*
 * Checks how TakeOverController keeps a pending take-over in the preferences, partly enciphered
 * and partly plain. Most round trips save one record, call Restart and load a second record, so
 * the compared values come from the store and not from memory. The new-user flag has its own save
 * and delete calls and lives apart from the rest of the record. Damaged entries are written
 * straight into the store to see what a load makes of them.
 */
#include "src/App/SaveData/LocalUserDataSaveKey.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/App/TakeOver/TakeOverController.h"
#include "src/Data/ZR/CryptoUtil.h"
#include "src/Data/ZR/EncryptedPlayerPrefs.h"

#include "tests/src/Data/ZR/PreferencesFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Quarn::Application::SaveData::LocalUserDataSaveKey;
using Quarn::Application::SaveData::PlayerPrefsUtil;

class TakeOverTest : public IdentityTests::PreferencesTest {
protected:
    // The expected check value, worked out apart from the controller: MD5 over the uuid followed
    // by the salt from the settings, in that order.
    static std::string Hash(const std::string& uuid) {
        return CryptoUtil::Md5Sum(uuid + App::Settings::Current().GetString("CheckSalt"));
    }
    // The two check fields are left unset here, so the hashes a test finds after a load must come
    // from saving or loading.
    static TakeOverController Pending() {
        TakeOverController record;
        record.takeover_user_id = "5005";
        record.takeover_uuid = "uuid-taken-over";
        record.takeover_password = "pass-1234";
        record.takeover_pre_user_id = "1001";
        record.takeover_pre_uuid = "uuid-before";
        return record;
    }
};

TEST_F(TakeOverTest, AFreshStoreHasNoRecord) {
    TakeOverController record;
    record.Load();
    EXPECT_EQ(record.takeover_user_id, "");
    EXPECT_EQ(record.takeover_uuid, "");
    EXPECT_EQ(record.takeover_password, "");
    EXPECT_EQ(record.takeover_pre_user_id, "");
    EXPECT_EQ(record.takeover_pre_uuid, "");
    EXPECT_EQ(record.takeover_new_user, 0);
    // The check field is filled in even without a stored uuid: it is the hash for an empty uuid,
    // not an empty text.
    EXPECT_EQ(record.takeover_uuid_check, Hash(""));
    EXPECT_FALSE(record.IsTakeOver());
    EXPECT_FALSE(record.IsTakeOverNewUser());
    EXPECT_EQ(TakeOverController::CHECK_SALT(), App::Settings::Current().GetString("CheckSalt"));
}

TEST_F(TakeOverTest, ASavedRecordIsPendingAfterTheNextStart) {
    Pending().TakeOverSave();
    Restart();

    // A new object, so nothing can be left over from the record that was saved.
    TakeOverController record;
    record.Load();
    EXPECT_TRUE(record.IsTakeOver());
    EXPECT_EQ(record.takeover_user_id, "5005");
    EXPECT_EQ(record.takeover_uuid, "uuid-taken-over");
    EXPECT_EQ(record.takeover_password, "pass-1234");
    EXPECT_EQ(record.takeover_pre_user_id, "1001");
    EXPECT_EQ(record.takeover_pre_uuid, "uuid-before");
    EXPECT_EQ(record.takeover_uuid_check, Hash("uuid-taken-over"));
    EXPECT_EQ(record.takeover_pre_uuid_check, Hash("uuid-before"));

    // The uuids and the password are kept enciphered, the user ids plainly.
    for (auto key : {LocalUserDataSaveKey::TAKEOVER_UUID, LocalUserDataSaveKey::TAKEOVER_PASSWORD,
                     LocalUserDataSaveKey::TAKEOVER_PRE_UUID}) {
        // An enciphered entry is kept under the name StoredName gives; finding the plain key would
        // mean a readable copy was written as well.
        EXPECT_FALSE(PlayerPrefsUtil::HasKey(key)) << key;
        EXPECT_TRUE(PlayerPrefsUtil::HasKey(ZR::EncryptedPlayerPrefs::StoredName(key))) << key;
    }
    // A changed name alone would not prove the value is enciphered, so the stored text is searched
    // for the password too.
    EXPECT_EQ(PlayerPrefsUtil::GetString(ZR::EncryptedPlayerPrefs::StoredName(LocalUserDataSaveKey::TAKEOVER_PASSWORD))
                  .find("pass-1234"),
              std::string::npos);
    EXPECT_EQ(PlayerPrefsUtil::GetString(LocalUserDataSaveKey::TAKEOVER_USER_ID), "5005");
}

TEST_F(TakeOverTest, PendingNeedsUserIdUuidAndPasswordOnly) {
    struct Case {
        const char *userId, *uuid, *password, *preUserId;
        bool pending;
    };
    // The first two rows differ in the previous user id alone and are both pending. The other
    // three blank one needed field each while the previous id is set, so it cannot stand in for a
    // missing one.
    const Case cases[] = {
        {"5005", "u", "p", "", true},     {"5005", "u", "p", "1001", true}, {"", "u", "p", "1001", false},
        {"5005", "", "p", "1001", false}, {"5005", "u", "", "1001", false},
    };
    for (const Case& c : cases) {
        TakeOverController record;
        record.takeover_user_id = c.userId;
        record.takeover_uuid = c.uuid;
        record.takeover_password = c.password;
        record.takeover_pre_user_id = c.preUserId;
        EXPECT_EQ(record.IsTakeOver(), c.pending) << c.userId << "/" << c.uuid << "/" << c.password;
    }
}

TEST_F(TakeOverTest, DeleteClearsTheRecordButKeepsTheNewUserFlag) {
    TakeOverController record = Pending();
    record.takeover_new_user = 1;
    record.TakeOverNewUserSave();
    record.TakeOverSave();
    // The delete works on the object and on the store. The checks before Restart look at the
    // fields in memory, those after it at a newly loaded record.
    record.TakeOverDelete();
    EXPECT_FALSE(record.IsTakeOver());
    EXPECT_EQ(record.takeover_pre_user_id, "");
    EXPECT_EQ(record.takeover_pre_uuid, "");
    EXPECT_EQ(record.takeover_new_user, 1);
    Restart();

    TakeOverController next;
    next.Load();
    EXPECT_FALSE(next.IsTakeOver());
    EXPECT_EQ(next.takeover_pre_uuid, "");
    EXPECT_TRUE(next.IsTakeOverNewUser());
    // The entry itself must be gone; an enciphered empty text would load the same way but leave
    // the key behind.
    EXPECT_FALSE(
        PlayerPrefsUtil::HasKey(ZR::EncryptedPlayerPrefs::StoredName(LocalUserDataSaveKey::TAKEOVER_PASSWORD)));

    next.TakeOverNewUserDelete();
    EXPECT_TRUE(next.IsTakeOverNewUser()); // only the stored flag goes
    Restart();
    // The flag in next is still 1, so the stored deletion shows up in a newly loaded record.
    TakeOverController last;
    last.Load();
    EXPECT_FALSE(last.IsTakeOverNewUser());
}

TEST_F(TakeOverTest, ADamagedEntryReadsAsEmptyInsteadOfFailingTheLoad) {
    Pending().TakeOverSave();
    // Overwrites the enciphered entry under its stored name, so that the load finds a text it
    // cannot decipher.
    PlayerPrefsUtil::SetString(ZR::EncryptedPlayerPrefs::StoredName(LocalUserDataSaveKey::TAKEOVER_PASSWORD),
                               "#damaged#");
    TestSupport::LogCapture log;
    TakeOverController record;
    ASSERT_NO_THROW(record.Load());
    EXPECT_EQ(record.takeover_password, "");
    // Entries are read one by one: the damaged password does not cost the uuid. The record is
    // still not pending, because a pending one needs a password.
    EXPECT_EQ(record.takeover_uuid, "uuid-taken-over");
    EXPECT_FALSE(record.IsTakeOver());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "TAKEOVER_PASSWORD"));
    // The log may name the key, but must not repeat the stored text.
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find("#damaged#"), std::string::npos);
}

} // namespace
