// The server addresses: their settings, the version folder of the content
// server, the help page, and the development override of the API base.

#include "tests/src/Api/Connector/ApiTestEnvironment.h"
#include "tests/support/LogCapture.h"

#include "src/Api/Url/UrlDefine.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "src/Data/ServerAddress/Global.h"
#include "src/Data/ServerAddress/ReplacedApiBaseUrl.h"

#include "engine/base/Exceptions.h"

#include <gtest/gtest.h>

namespace ApiTests {
namespace {

using Const::Global;

// Sets up configured hosts and checks the addresses built from them: the fixed paths, the
// zero-padded version folder, the escaped user id, and which address forms are accepted at all.
// The fixture supplies valid secure hosts for each test, while the settings test creates its own
// environment with a wrong one. Development builds also cover the stored override, which takes the
// place of the configured API base and has to reach the URL table too.
class ServerAddressTest : public ::testing::Test {
protected:
    ServerAddressTest()
        : log(), environment({{"ApiBaseUrl", "https://api.test.example"},
                              {"AssetServerUrl", "https://cdn.test.example:8443"},
                              {"ContactServerUrl", "https://help.test.example"}}) {}

    // Declared before the environment, since members are constructed in this order and destroyed
    // in reverse. The capture is therefore in place while the environment starts up and until it
    // is gone.
    TestSupport::LogCapture log;
    ApiEnvironment environment;
};

TEST_F(ServerAddressTest, AddressesAreTheConfiguredHostsWithTheServersPaths) {
    EXPECT_EQ(Global::ApiBaseUrl(), "https://api.test.example");
    EXPECT_EQ(Global::GetApiBaseUrl(), "https://api.test.example");
    // The placeholder {0} is still open in these two addresses. GetAssetBundleUrl puts the version
    // folder in its place.
    EXPECT_EQ(Global::AssetBaseUrl(), "https://cdn.test.example:8443/assetbundle/{0}/EncryptedAndroid/");
    EXPECT_EQ(Global::ManifestFileUrl(), "https://cdn.test.example:8443/assetbundle/{0}/EncryptedAndroid/Android");
    EXPECT_EQ(Global::ContactUrl(), "https://help.test.example/cs/corvask/help");
    EXPECT_EQ(Global::GetDebugKey(), "");
}

TEST_F(ServerAddressTest, TheVersionFolderHasAtLeastSixDigits) {
    struct Case {
        int version;
        std::string folder;
    };
    for (const Case& c : {Case{7, "000007"}, Case{0, "000000"}, Case{123456, "123456"}, Case{1234567, "1234567"}}) {
        // The version is read from the shared user data at the time of the call, so it has to be
        // set before the address is built. 7 is padded to 000007, while 1234567 keeps all seven
        // digits.
        GlobalData::Get().localUserData.assetbundle_version = c.version;
        EXPECT_EQ(Global::GetAssetBundleUrl(Global::AssetBaseUrl() + "assetbundles.csv"),
                  "https://cdn.test.example:8443/assetbundle/" + c.folder + "/EncryptedAndroid/assetbundles.csv");
    }
    // There is one value to fill in, for {0}. An address that asks for {1} throws instead of
    // keeping the placeholder.
    EXPECT_THROW((void)Global::GetAssetBundleUrl("https://cdn/{1}"), Engine::FormatException);
}

TEST_F(ServerAddressTest, TheHelpPageTakesTheUserIdAsOneParameter) {
    EXPECT_EQ(Global::GetContactUrl("12345"), "https://help.test.example/cs/corvask/help?userid=12345");
    // Unescaped, the & would start a second parameter and the # would cut the rest off as a
    // fragment. Encoded as %26, %3D and %23, the whole text stays the value of userid.
    EXPECT_EQ(Global::GetContactUrl("1&admin=1#x"),
              "https://help.test.example/cs/corvask/help?userid=1%26admin%3D1%23x");
}

TEST(ServerAddressFormTest, OnlySecureHostAddressesAreServerAddresses) {
    for (const char* good : {"https://api.example", "https://127.0.0.1:8443", "https://a"}) {
        EXPECT_TRUE(Global::IsSecureServerAddress(good)) << good;
    }
    // The accepted form is a lower-case https scheme, a host and an optional port, with nothing
    // behind it. Even a lone trailing slash is refused, since the paths appended to the host start
    // with their own slash, as in /v1/User.
    for (const char* bad : {"", "http://api.example", "https://", "https://api.example/", "https://api.example/v1",
                            "https://api.example?x=1", "https://user@api.example", "https://api .example",
                            "https://api.example:", "HTTPS://api.example", "ftp://api.example"}) {
        EXPECT_FALSE(Global::IsSecureServerAddress(bad)) << bad;
    }
}

TEST(ServerAddressSettingsTest, AnAddressOfTheWrongFormIsASettingsError) {
    TestSupport::LogCapture log;
    ApiEnvironment environment(std::map<std::string, std::string>{{"ApiBaseUrl", "http://api.test.example"}});
    try {
        (void)Global::ApiBaseUrl();
        // Reached if no exception was thrown. An exception of another type is not caught here and
        // fails the test as well. The message has to name the setting in quotes, so that the wrong
        // entry can be found.
        FAIL() << "accepted";
    } catch (const App::SettingsException& error) {
        EXPECT_NE(std::string(error.what()).find("\"ApiBaseUrl\""), std::string::npos) << error.what();
    }
}

#if QUARN_DEVELOPMENT_BUILD

using Config::Debug::ReplacedApiBaseUrl;
using Quarn::Application::SaveData::PlayerPrefsUtil;

TEST_F(ServerAddressTest, TheOverrideIsStoredAndRedirectsTheUrlTable) {
    // Asks the URL table before the override is set, so that an address remembered from this call
    // would show up in the checks after Replace and Reset.
    EXPECT_EQ(UrlDefine::GetData(UrlDefine::Kind::User)->GetUrl(), "https://api.test.example/v1/User");
    // Set to 1 first so that the reset to 0 by Replace can be seen.
    GlobalData::Get().localUserData.first_download = 1;

    ReplacedApiBaseUrl::Replace("https://staging.test.example");
    EXPECT_EQ(PlayerPrefsUtil::GetString(ReplacedApiBaseUrl::URL_REPLACE_DEBUG), "https://staging.test.example");
    EXPECT_EQ(GlobalData::Get().localUserData.first_download, 0) << "the master data of the old server is gone";
    EXPECT_EQ(UrlDefine::GetData(UrlDefine::Kind::User)->GetUrl(), "https://staging.test.example/v1/User");

    ReplacedApiBaseUrl::Reset();
    // The default "unset" would come back if the key were missing, so this check shows that Reset
    // leaves the key stored with an empty value.
    EXPECT_EQ(PlayerPrefsUtil::GetString(ReplacedApiBaseUrl::URL_REPLACE_DEBUG, "unset"), "");
    EXPECT_EQ(UrlDefine::GetData(UrlDefine::Kind::User)->GetUrl(), "https://api.test.example/v1/User");
}

TEST_F(ServerAddressTest, AStoredOverrideIsReadAtTheFirstUse) {
    // Writes the preference directly instead of calling Replace, as if it were left over from an
    // earlier run. It has to be stored before the first address is asked for.
    PlayerPrefsUtil::SetString(ReplacedApiBaseUrl::URL_REPLACE_DEBUG, "https://dev.test.example");
    EXPECT_EQ(Global::GetApiBaseUrl(), "https://dev.test.example");
    EXPECT_EQ(UrlDefine::GetPrefix(), "https://dev.test.example/v1/");
}

TEST_F(ServerAddressTest, AnOverrideThatIsNotSecureIsIgnored) {
    // The stored address uses http and fails the form check for server addresses, so the
    // configured host is used in its place.
    PlayerPrefsUtil::SetString(ReplacedApiBaseUrl::URL_REPLACE_DEBUG, "http://plain.test.example");
    EXPECT_EQ(Global::GetApiBaseUrl(), "https://api.test.example");
}

#endif

} // namespace
} // namespace ApiTests
