#include "src/App/Settings/Settings.h"

#include "src/App/LocalFileSystem/LocalFileSystem.h"
#include "tests/src/Data/ZR/PreferencesFixture.h"

#include "engine/base/Exceptions.h"
#include "engine/storage/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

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

// The build's settings file with some settings replaced (a value) or removed
// (none).
Settings BuildFileWith(const std::map<std::string, std::optional<std::string>>& changes) {
    const auto text = Engine::Files::ReadAllText(Settings::DefaultPath(QUARN_RESOURCES_DIR));
    if (!text) throw std::runtime_error("the build's settings file is missing");
    nlohmann::json json = nlohmann::json::parse(*text);
    for (const auto& [name, value] : changes) {
        if (value) {
            json[name] = *value;
        } else {
            json.erase(name);
        }
    }
    return Settings::FromText(json.dump(), "settings.json");
}

TEST(SettingsCheckRequired, TheBuildsFilePassesAndNamesMatchTheirReaders) {
    EXPECT_NO_THROW(IdentityTests::BuildSettings().CheckRequired());
    EXPECT_EQ(App::SettingNames::LocalFileSystemKey, App::LocalFileSystem::KeySettingName);
    EXPECT_EQ(App::SettingNames::LocalFileSystemIv, App::LocalFileSystem::IvSettingName);
    // A loopback server's address is as good as any other https one.
    EXPECT_NO_THROW(BuildFileWith({{"ApiBaseUrl", "https://127.0.0.1:8443"}, {"AssetServerUrl", "https://[::1]:1"}})
                        .CheckRequired());
}

struct StartUpFault {
    const char* label;
    std::map<std::string, std::optional<std::string>> changes;
    // Expected in the message, in this order.
    std::vector<std::string> named;
};

class SettingsCheckRequiredRefuses : public ::testing::TestWithParam<StartUpFault> {};

TEST_P(SettingsCheckRequiredRefuses, NamingEachFaultySettingButNoValue) {
    const StartUpFault& fault = GetParam();
    const Settings settings = BuildFileWith(fault.changes); // the load itself lets these pass
    try {
        settings.CheckRequired();
        FAIL() << "accepted";
    } catch (const SettingsException& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("settings file \"settings.json\": setting ", 0), 0u) << message;
        std::size_t at = 0;
        for (const std::string& named : fault.named) {
            at = message.find(named, at);
            EXPECT_NE(at, std::string::npos) << named << " in " << message;
        }
        for (const auto& [name, value] : fault.changes) {
            if (value && value->size() > 8) {
                EXPECT_EQ(message.find(*value), std::string::npos) << message;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsCheckRequiredRefuses,
    ::testing::Values(
        StartUpFault{
            "NoLocalFileSystemKey", {{"LocalFileSystemKey", std::nullopt}}, {"\"LocalFileSystemKey\" is missing"}},
        StartUpFault{
            "NoLocalFileSystemIv", {{"LocalFileSystemIv", std::nullopt}}, {"\"LocalFileSystemIv\" is missing"}},
        StartUpFault{"ShortLocalFileSystemKey",
                     {{"LocalFileSystemKey", std::string(31, 'k')}},
                     {"\"LocalFileSystemKey\" must be 32 printable ASCII characters"}},
        StartUpFault{"NoPadKey", {{"AssetBundlePadKey", std::nullopt}}, {"\"AssetBundlePadKey\" is missing"}},
        StartUpFault{"PadIvNotLettersAndDigits",
                     {{"AssetBundlePadIv", "has-dash" + std::string(24, 'x')}},
                     {"\"AssetBundlePadIv\" must be 32 letters and digits"}},
        StartUpFault{"NoApiBaseUrl", {{"ApiBaseUrl", std::nullopt}}, {"\"ApiBaseUrl\" is missing"}},
        StartUpFault{"HttpApiBaseUrl",
                     {{"ApiBaseUrl", "http://api.quarn.example"}},
                     {"\"ApiBaseUrl\" must be \"https://\" and a host"}},
        StartUpFault{"HttpLoopback", {{"ApiBaseUrl", "http://127.0.0.1:8080"}}, {"\"ApiBaseUrl\" must be"}},
        StartUpFault{"AssetServerWithPath",
                     {{"AssetServerUrl", "https://assets.quarn.example/"}},
                     {"\"AssetServerUrl\" must be"}},
        StartUpFault{"ContactServerWithoutHost", {{"ContactServerUrl", "https://"}}, {"\"ContactServerUrl\" must be"}},
        StartUpFault{"ContactServerWithUser",
                     {{"ContactServerUrl", "https://user:secret@help.quarn.example"}},
                     {"\"ContactServerUrl\" must be"}},
        StartUpFault{"EverySettingAtOnce",
                     {{"LocalFileSystemIv", std::nullopt},
                      {"AssetBundlePadKey", "short"},
                      {"ApiBaseUrl", "ftp://api.quarn.example"},
                      {"ContactServerUrl", std::nullopt}},
                     {"\"LocalFileSystemIv\" is missing", "; setting \"AssetBundlePadKey\" must be 32 letters",
                      "; setting \"ApiBaseUrl\" must be", "; setting \"ContactServerUrl\" is missing"}}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
