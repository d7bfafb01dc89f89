#include "src/App/Settings/Settings.h"

#include "tests/src/Data/ZR/PreferencesFixture.h"

#include "engine/base/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using App::Settings;
using App::SettingsException;

const std::string kKey = "abcdefghijklmnopqrstuvwxyz012345";
const std::string kIv = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
const std::string kSalt = "0123456789012345678901234567890123456789";

std::string SettingsText(const std::string& version, const std::string& salt, const std::string& key,
                         const std::string& iv) {
    return "{\"ApplicationVersion\": \"" + version + "\", \"CheckSalt\": \"" + salt +
           "\", \"EncryptedPlayerPrefsKey\": \"" + key + "\", \"EncryptedPlayerPrefsIv\": \"" + iv + "\"}";
}

TEST(Settings, TheBuildsFileHasEveryRequiredSetting) {
    const Settings settings = IdentityTests::BuildSettings();
    EXPECT_EQ(settings.GetString(App::SettingNames::EncryptedPlayerPrefsKey).size(), 32u);
    EXPECT_EQ(settings.GetString(App::SettingNames::EncryptedPlayerPrefsIv).size(), 32u);
    EXPECT_EQ(settings.GetString(App::SettingNames::CheckSalt).size(), 40u);
    EXPECT_FALSE(settings.GetString(App::SettingNames::ApplicationVersion).empty());
}

TEST(Settings, ReadsNamedTextsAndKeepsSettingsItDoesNotKnow) {
    const std::string text = "{\"ApplicationVersion\": \"2.0.1\", \"CheckSalt\": \"" + kSalt +
                             "\", \"EncryptedPlayerPrefsKey\": \"" + kKey + "\", \"EncryptedPlayerPrefsIv\": \"" + kIv +
                             "\", \"ApiBaseUrl\": \"https://api.example.test\"}";
    const Settings settings = Settings::FromText(text, "inline");
    EXPECT_EQ(settings.GetString(App::SettingNames::ApplicationVersion), "2.0.1");
    EXPECT_EQ(settings.GetString("ApiBaseUrl"), "https://api.example.test");
    EXPECT_TRUE(settings.Has("ApiBaseUrl"));
    EXPECT_FALSE(settings.Has("Missing"));
    EXPECT_THROW((void)settings.GetString("Missing"), SettingsException);
}

struct BadSettings {
    const char* name;
    std::string text;
    // Expected in the message: the setting (or the file's fault) it names.
    std::string named;
};

class SettingsRejects : public ::testing::TestWithParam<BadSettings> {};

TEST_P(SettingsRejects, WithAMessageNamingTheFaultButNoValue) {
    const BadSettings& bad = GetParam();
    try {
        (void)Settings::FromText(bad.text, "settings.json");
        FAIL() << "accepted";
    } catch (const SettingsException& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("settings.json"), std::string::npos) << message;
        EXPECT_NE(message.find(bad.named), std::string::npos) << message;
        EXPECT_EQ(message.find(kKey.substr(0, 20)), std::string::npos) << message;
        EXPECT_EQ(message.find(kIv.substr(0, 20)), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRejects,
    ::testing::Values(
        BadSettings{"NotJson", "{\"CheckSalt\": ", "not valid JSON"}, BadSettings{"Empty", "", "not valid JSON"},
        BadSettings{"NotAnObject", "[\"" + kKey + "\"]", "JSON object"},
        BadSettings{"ValueNotText", "{\"ApplicationVersion\": 3}", "\"ApplicationVersion\" must be a text"},
        BadSettings{"MissingKey",
                    "{\"ApplicationVersion\": \"1\", \"CheckSalt\": \"" + kSalt + "\", \"EncryptedPlayerPrefsIv\": \"" +
                        kIv + "\"}",
                    "\"EncryptedPlayerPrefsKey\" is missing"},
        BadSettings{"ShortKey", SettingsText("1", kSalt, kKey.substr(0, 31), kIv),
                    "\"EncryptedPlayerPrefsKey\" must be 32"},
        BadSettings{"LongIv", SettingsText("1", kSalt, kKey, kIv + "6"), "\"EncryptedPlayerPrefsIv\" must be 32"},
        BadSettings{"NonAsciiKey", SettingsText("1", kSalt, "\xC3\xA9" + kKey.substr(0, 30), kIv),
                    "\"EncryptedPlayerPrefsKey\" must be 32"},
        BadSettings{"SaltWithBlank", SettingsText("1", kSalt.substr(0, 39) + " ", kKey, kIv),
                    "\"CheckSalt\" must be 40"},
        BadSettings{"EmptyVersion", SettingsText("", kSalt, kKey, kIv), "\"ApplicationVersion\" must not be empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, AMissingFileIsAClearError) {
    try {
        (void)Settings::FromFile("/nonexistent/quarn/settings.json");
        FAIL() << "accepted";
    } catch (const SettingsException& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/quarn/settings.json"), std::string::npos);
    }
}

TEST(Settings, CurrentBeforeInstallIsAnError) {
    Settings::Uninstall();
    EXPECT_FALSE(Settings::IsInstalled());
    EXPECT_THROW((void)Settings::Current(), Engine::InvalidOperationException);
    Settings::Install(Settings::FromText(SettingsText("9.9", kSalt, kKey, kIv), "inline"));
    EXPECT_EQ(Settings::Current().GetString(App::SettingNames::ApplicationVersion), "9.9");
    Settings::Uninstall();
}

} // namespace
