/*
 * Exercises the plain preference calls and the enciphered ones built over the same store. The
 * enciphered layer turns both name and value into text and keeps them as an ordinary string entry,
 * so these cases use the plain calls to look at, or plant, what it stores. Because the store is
 * shared, clearing through either layer empties both. Each fixture case starts with an empty
 * store, and Restart drops whatever was not saved, which is how lasting values are told from those
 * held in memory.
 */
#include "src/App/SaveData/LocalUserDataSaveKey.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/Data/ZR/Encrypt.h"
#include "src/Data/ZR/EncryptedPlayerPrefs.h"

#include "tests/src/Data/ZR/PreferencesFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/base/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using Quarn::Application::SaveData::LocalUserDataSaveKey;
using Quarn::Application::SaveData::PlayerPrefsUtil;
using ZR::EncryptedPlayerPrefs;

class PlayerPrefsUtilTest : public IdentityTests::PreferencesTest {};

TEST_F(PlayerPrefsUtilTest, GetBoolIsTrueOnlyForOne) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        bool defaultValue;
        bool expected;
    };
    // Where a value is stored, the default is the opposite of the expected result, so falling back
    // to the default would fail the row.
    const Case cases[] = {
        {"one", 1, false, true},
        {"two", 2, true, false},
        {"zero", 0, true, false},
        {"minus one", -1, true, false},
        {"absent, default true", std::nullopt, true, true},
        {"absent, default false", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        // Clears the previous row's FLAG; without this the two absent rows would read the stored
        // -1.
        PlayerPrefsUtil::DeleteAll();
        if (c.stored) PlayerPrefsUtil::SetInt("FLAG", *c.stored);
        EXPECT_EQ(PlayerPrefsUtil::GetBool("FLAG", c.defaultValue), c.expected) << c.what;
    }
    // A flag stored as text is another type: the reader's default decides.
    PlayerPrefsUtil::SetString("FLAG", "1");
    EXPECT_TRUE(PlayerPrefsUtil::GetBool("FLAG", true));
    EXPECT_FALSE(PlayerPrefsUtil::GetBool("FLAG", false));
}

TEST_F(PlayerPrefsUtilTest, SetBoolStoresOneOrZero) {
    PlayerPrefsUtil::SetBool("ON", true);
    PlayerPrefsUtil::SetBool("OFF", false);
    EXPECT_EQ(PlayerPrefsUtil::GetInt("ON"), 1);
    // The default 7 tells a stored 0 from a missing entry.
    EXPECT_EQ(PlayerPrefsUtil::GetInt("OFF", 7), 0);
}

TEST_F(PlayerPrefsUtilTest, ValuesReachTheDeviceOnlyWithSave) {
    PlayerPrefsUtil::SetFloat(LocalUserDataSaveKey::BGM_VOL, 0.25f);
    PlayerPrefsUtil::SetString(LocalUserDataSaveKey::USER_ID, "1001");
    PlayerPrefsUtil::Save();
    // Written after Save, so it is held only in memory and the restart loses it.
    PlayerPrefsUtil::SetInt(LocalUserDataSaveKey::PUSH_SWITCH, 0);
    EXPECT_EQ(PlayerPrefsUtil::GetInt(LocalUserDataSaveKey::PUSH_SWITCH, 1), 0); // seen by this run

    Restart();
    // 0.25 has an exact binary form, so plain equality holds after the round trip, and the
    // differing default shows that the value was really read.
    EXPECT_EQ(PlayerPrefsUtil::GetFloat(LocalUserDataSaveKey::BGM_VOL, 0.5f), 0.25f);
    EXPECT_EQ(PlayerPrefsUtil::GetString(LocalUserDataSaveKey::USER_ID), "1001");
    EXPECT_FALSE(PlayerPrefsUtil::HasKey(LocalUserDataSaveKey::PUSH_SWITCH));
}

TEST_F(PlayerPrefsUtilTest, DeleteKeyAndDeleteAll) {
    PlayerPrefsUtil::SetInt("A", 1);
    PlayerPrefsUtil::SetInt("B", 2);
    EncryptedPlayerPrefs::SetString("SECRET", "x");
    PlayerPrefsUtil::DeleteKey("A");
    EXPECT_FALSE(PlayerPrefsUtil::HasKey("A"));
    EXPECT_TRUE(PlayerPrefsUtil::HasKey("B"));
    PlayerPrefsUtil::DeleteAll();
    EXPECT_FALSE(PlayerPrefsUtil::HasKey("B"));
    // The plain DeleteAll takes the enciphered entry too, since both live in one store.
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("SECRET", "gone"), "gone");
}

// These texts are the names under which values are kept on the device; changing one would leave
// values already saved under the old name unfound.
TEST(LocalUserDataSaveKey, EachKeyIsItsOwnName) {
    EXPECT_EQ(LocalUserDataSaveKey::UUID, "UUID");
    EXPECT_EQ(LocalUserDataSaveKey::TAKEOVER_PRE_USER_ID, "TAKEOVER_PRE_USER_ID");
    EXPECT_EQ(LocalUserDataSaveKey::VERSIONUP_DELETE_DATA, "VERSIONUP_DELETE_DATA");
    EXPECT_EQ(LocalUserDataSaveKey::AGREEMENT, "AGREEMENT");
}

class EncryptedPlayerPrefsTest : public IdentityTests::PreferencesTest {
protected:
    // Key and Iv are read from the installed settings at each call, so they belong inside a test
    // body, after SetUp has installed them.
    static std::string Key() { return App::Settings::Current().GetString("EncryptedPlayerPrefsKey"); }
    static std::string Iv() { return App::Settings::Current().GetString("EncryptedPlayerPrefsIv"); }
};

TEST_F(EncryptedPlayerPrefsTest, NamesAndValuesAreStoredEnciphered) {
    EncryptedPlayerPrefs::SetString("UUID", "123e4567-e89b-12d3-a456-426614174000");
    EXPECT_FALSE(PlayerPrefsUtil::HasKey("UUID"));

    const std::string storedName = EncryptedPlayerPrefs::StoredName("UUID");
    // Base64 gives 44 characters for 31 to 33 bytes, so the four-byte name is padded before
    // enciphering; a 16-byte result would give only 24.
    EXPECT_EQ(storedName.size(), 44u);
    // The same name must give the same cipher text every time, or a later lookup could not find
    // the entry.
    EXPECT_EQ(storedName, ZR::Encrypt::encryptData("UUID", Key(), Iv()));
    const std::string storedValue = PlayerPrefsUtil::GetString(storedName);
    EXPECT_EQ(storedValue.find("123e4567"), std::string::npos);
    EXPECT_EQ(ZR::Encrypt::decryptData(storedValue, Key(), Iv()), "123e4567-e89b-12d3-a456-426614174000");
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("UUID"), "123e4567-e89b-12d3-a456-426614174000");
}

TEST_F(EncryptedPlayerPrefsTest, AbsentOrEmptyGivesTheDefault) {
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("NEVER", "fallback"), "fallback");
    // An entry whose stored text is empty counts as absent...
    PlayerPrefsUtil::SetString(EncryptedPlayerPrefs::StoredName("EMPTY"), "");
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("EMPTY", "fallback"), "fallback");
    // ...while the empty value, once enciphered, is a stored value like any other.
    EncryptedPlayerPrefs::SetString("EMPTY", "");
    // Padding makes the cipher text of an empty value non-empty, so it is not taken for an absent
    // entry.
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("EMPTY", "fallback"), "");
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("NEVER", 7), 7);
    EXPECT_EQ(EncryptedPlayerPrefs::GetFloat("NEVER", 0.25f), 0.25f);
    EXPECT_TRUE(EncryptedPlayerPrefs::GetBool("NEVER", true));
}

TEST_F(EncryptedPlayerPrefsTest, TypedValuesAreStoredAsTheirTexts) {
    EncryptedPlayerPrefs::SetInt("I", -42);
    EncryptedPlayerPrefs::SetFloat("F", 0.5f);
    EncryptedPlayerPrefs::SetBool("T", true);
    EncryptedPlayerPrefs::SetBool("N", false);
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("I"), "-42");
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("F"), "0.5");
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("T"), "True");
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("N"), "False");
    // Each default differs from the stored value, so a failed parse would show.
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("I", 0), -42);
    EXPECT_EQ(EncryptedPlayerPrefs::GetFloat("F", 0.0f), 0.5f);
    EXPECT_TRUE(EncryptedPlayerPrefs::GetBool("T", false));
    EXPECT_FALSE(EncryptedPlayerPrefs::GetBool("N", true));
}

TEST_F(EncryptedPlayerPrefsTest, TypedGettersGiveTheDefaultForTextsThatDoNotParse) {
    struct Case {
        const char* stored;
        int asInt;     // default 5
        float asFloat; // default 1.5
        bool asBool;   // default true
    };
    // The whole text must parse, apart from spaces around it: "12abc" gives the defaults, not 12.
    // "2147483648" is one past the largest int, so GetInt gives 5 while GetFloat still reads it.
    // "1e3" is a float, 1000, but no int. The smallest int is written as a subtraction because
    // 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"yes", 5, 1.5f, true},
        {"12", 12, 12.0f, true},
        {" 12 ", 12, 12.0f, true},
        {"+7", 7, 7.0f, true},
        {"2147483648", 5, 2147483648.0f, true},
        {"-2147483648", -2147483647 - 1, -2147483648.0f, true},
        {"1.25", 5, 1.25f, true},
        {"1e3", 5, 1000.0f, true},
        {"false", 5, 1.5f, false},
        {" TRUE ", 5, 1.5f, true},
        {"12abc", 5, 1.5f, true},
    };
    for (const Case& c : cases) {
        // Each row overwrites V, so no clearing is needed between rows.
        EncryptedPlayerPrefs::SetString("V", c.stored);
        EXPECT_EQ(EncryptedPlayerPrefs::GetInt("V", 5), c.asInt) << c.stored;
        EXPECT_EQ(EncryptedPlayerPrefs::GetFloat("V", 1.5f), c.asFloat) << c.stored;
        EXPECT_EQ(EncryptedPlayerPrefs::GetBool("V", true), c.asBool) << c.stored;
    }
}

TEST_F(EncryptedPlayerPrefsTest, AValueThatDoesNotDecryptReadsAsNone) {
    // Cipher text of another key: well-formed Base64 that fails the padding check.
    PlayerPrefsUtil::SetString(EncryptedPlayerPrefs::StoredName("UUID"), ZR::Encrypt::encryptData("abc", Iv(), Key()));
    // Capture starts after the entry is planted, and each of the three failed reads below logs one
    // message, hence the count of 3.
    TestSupport::LogCapture log;
    // GetString gives nullopt here, not "default", which is kept for absent or empty entries; the
    // typed getters turn that nullopt into their own default.
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("UUID", "default"), std::nullopt);
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("UUID", 3), 3);
    EXPECT_TRUE(EncryptedPlayerPrefs::GetBool("UUID", true));
    EXPECT_EQ(log.Count(Engine::LogType::Log), 3u);
}

TEST_F(EncryptedPlayerPrefsTest, AValueThatIsNotBase64IsAnErrorToTheCaller) {
    // The "!" lies outside the Base64 alphabet, so decoding fails before any deciphering. Unlike a
    // padding failure, this throws through the typed getter as well, whatever default was passed.
    PlayerPrefsUtil::SetString(EncryptedPlayerPrefs::StoredName("UUID"), "damaged!");
    EXPECT_THROW((void)EncryptedPlayerPrefs::GetString("UUID"), Engine::FormatException);
    EXPECT_THROW((void)EncryptedPlayerPrefs::GetInt("UUID", 0), Engine::FormatException);
}

TEST_F(EncryptedPlayerPrefsTest, DeleteSaveAndRestart) {
    EncryptedPlayerPrefs::SetString("KEEP", "kept");
    EncryptedPlayerPrefs::SetString("DROP", "dropped");
    // Deleted before Save, whereas UNSAVED is set after it, so only KEEP is there to be found
    // after the restart.
    EncryptedPlayerPrefs::DeleteKey("DROP");
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("DROP", "none"), "none");
    EncryptedPlayerPrefs::Save();
    EncryptedPlayerPrefs::SetString("UNSAVED", "lost");

    Restart();
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("KEEP"), "kept");
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("UNSAVED", "none"), "none");

    // A plain entry, to show that the enciphered DeleteAll clears the whole store and not just its
    // own entries.
    PlayerPrefsUtil::SetInt("PLAIN", 1);
    EncryptedPlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefsUtil::HasKey("PLAIN"));
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("KEEP", "none"), "none");
}

} // namespace
