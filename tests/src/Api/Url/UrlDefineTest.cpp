// The table of the game server's endpoints: every kind's address and answer parser.

#include "tests/src/Api/Connector/ApiTestEnvironment.h"
#include "tests/support/LogCapture.h"

#include "src/Api/Url/UrlDefine.h"
#include "src/Data/ServerAddress/ReplacedApiBaseUrl.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ApiTests {
namespace {

using Kind = UrlDefine::Kind;

// Gives each test settings with two separate hosts, one for the API and one for the assets, so a
// wrong choice of host shows in the address. The log is declared before the environment, so it is
// already capturing when the settings are installed and still capturing when the environment is
// torn down.
class UrlDefineTest : public ::testing::Test {
protected:
    UrlDefineTest()
        : environment({{"ApiBaseUrl", "https://api.test.example"}, {"AssetServerUrl", "https://cdn.test.example"}}) {}

    // GetData returns an optional and these helpers read it unchecked, so they may be called only
    // with kinds that have an entry.
    static std::string UrlOf(Kind kind) { return UrlDefine::GetData(kind)->GetUrl(); }
    static std::string AnswerOf(Kind kind) { return std::string(UrlDefine::GetData(kind)->GetAnswerClass()); }

    TestSupport::LogCapture log;
    ApiEnvironment environment;
};

TEST_F(UrlDefineTest, EveryKindHasItsAddressBelowThePrefix) {
    EXPECT_EQ(UrlDefine::GetPrefix(), "https://api.test.example/v1/");
    // The count is written out on purpose: a new kind has to change it here, in the address count
    // and in the out-of-range check below.
    ASSERT_EQ(UrlDefine::UrlDic().size(), 93u);
    std::set<std::string> addresses;
    // Walks the kinds by number, so the enum has to run from 0 to KindCount - 1 without gaps.
    for (int value = 0; value < UrlDefine::KindCount; ++value) {
        const auto kind = static_cast<Kind>(value);
        const auto data = UrlDefine::GetData(kind);
        ASSERT_TRUE(data.has_value()) << value;
        EXPECT_TRUE(data->GetParse()) << value;
        EXPECT_FALSE(UrlDefine::KindName(kind).empty()) << value;
        // The asset bundle list comes from the asset server and so is not below the API prefix.
        if (kind != Kind::AssetBundleList) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(data->GetUrl().rfind("https://api.test.example/v1/", 0), 0u) << value;
        }
        addresses.insert(data->GetUrl());
    }
    // The set drops repeated addresses, so two kinds sharing one would leave fewer than 93.
    EXPECT_EQ(addresses.size(), 93u) << "no two kinds share an address";
    // The valid values are 0 to 92. One past the end and one before the start both give an empty
    // optional, not an exception.
    EXPECT_FALSE(UrlDefine::GetData(static_cast<Kind>(93)).has_value());
    EXPECT_FALSE(UrlDefine::GetData(static_cast<Kind>(-1)).has_value());
}

TEST_F(UrlDefineTest, AddressesAndAnswerClassesOfTheEndpoints) {
    struct Case {
        Kind kind;
        std::string url;
        std::string answer;
    };
    const std::string v1 = "https://api.test.example/v1/";
    for (const Case& c : {
             // The rows include the irregular addresses. None is the bare prefix, the asset list
             // keeps its {0} for the caller to fill in, and the pack info address ends in "="
             // because the id is appended to it.
             Case{Kind::None, v1, "JsonResponseBase"},
             Case{Kind::MasterVersionList, v1 + "Masterdata/VersionList", "MasterVersionApiResponse"},
             Case{Kind::GetMasterData, v1 + "Masterdata", "MasterApiResponse"},
             Case{Kind::AssetBundleList, "https://cdn.test.example/assetbundle/{0}/EncryptedAndroid/assetbundles.csv",
                  "DontParse"},
             Case{Kind::DebugApiBase, v1 + "Debug/", "DebugApiListApiResponse"},
             Case{Kind::User, v1 + "User", "UserApiResponse"},
             Case{Kind::StaminaRecovery, v1 + "User/StaminaRecovery", "JsonResponseBase"},
             Case{Kind::UnitSimpleLevelUp, v1 + "Unit/SimpleLevelUp", "JsonResponseBase"},
             Case{Kind::BastionLevelUp, v1 + "BastionLevelUp", "JsonResponseBase"},
             Case{Kind::EventBossBattleResult, v1 + "Stage/Event/Boss/BattleResult", "BattleApiResponse"},
             Case{Kind::ShopStorePurchase, v1 + "Shop/Store/Purchase", "ShopStorePurchaseResponse"},
             Case{Kind::StoreLineupPackInfoWebView,
                  v1 + "Webview/StoreLineupPackInfo?ShopStoreLineupId=", "JsonResponseBase"},
             Case{Kind::News_Bug, v1 + "Webview/NoticeList?NoticeCategory=3", "JsonResponseBase"},
             Case{Kind::BoxGachaLineup, v1 + "Gacha/Box/Lineup", "BoxGachaLineupApiResponse"},
             Case{Kind::BattleSupportUnSetUnit, v1 + "BattleSupport/UnSetUnit", "BattleSupporterUnSetApiResponse"},
             Case{Kind::TakeOverRun, v1 + "TakeOver/Run", "TakeOverRunApiResponse"},
             Case{Kind::FriendDetail, v1 + "Friend/Detail", "FriendDetailApiResponse"},
         }) {
        EXPECT_EQ(UrlOf(c.kind), c.url) << UrlDefine::KindName(c.kind);
        EXPECT_EQ(AnswerOf(c.kind), c.answer) << UrlDefine::KindName(c.kind);
    }
}

TEST_F(UrlDefineTest, RelatedEndpointsShareTheirAnswerClass) {
    // Compared with BattleStart's class, not with a fixed name, so the class can be renamed
    // without touching this test.
    for (Kind kind :
         {Kind::SpecialBattleStart, Kind::EventBattleStart, Kind::EventBossBattleStart, Kind::SurvivalBattleStart}) {
        EXPECT_EQ(AnswerOf(kind), AnswerOf(Kind::BattleStart)) << UrlDefine::KindName(kind);
    }
    // Relies on the order of the enum: each kind between these two must answer with
    // FriendApiResponse. FriendDetail has its own class and so has to stay outside the range.
    for (int value = static_cast<int>(Kind::Friend); value <= static_cast<int>(Kind::FriendRecommendUsers); ++value) {
        EXPECT_EQ(AnswerOf(static_cast<Kind>(value)), "FriendApiResponse") << value;
    }
}

TEST_F(UrlDefineTest, TheParsersReadTheirAnswers) {
    const std::string body = R"({"Code":200,"Message":"ok","MasterVersionSum":4})";
    EXPECT_EQ(UrlDefine::GetData(Kind::TeamSave)->GetParse()(body)->MasterVersionSum, 4);
    // The CSV text would not read as JSON; this kind's parser hands it over untouched in JsonData.
    EXPECT_EQ(UrlDefine::GetData(Kind::AssetBundleList)->GetParse()("a.bundle,1,2")->JsonData, "a.bundle,1,2");
    // The safe parsers fall back to an empty answer; the others refuse.
    EXPECT_TRUE(UrlDefine::GetData(Kind::User)->GetParse()("<html>")->IsUnreadable());
    EXPECT_TRUE(UrlDefine::GetData(Kind::Home)->GetParse()(body)->IsSucceeded());
    // Home's parser throws where User's gives a fallback, so a caller of the table has to be ready
    // for both.
    EXPECT_ANY_THROW((void)UrlDefine::GetData(Kind::Home)->GetParse()("<html>"));
}

TEST_F(UrlDefineTest, TheTableIsBuiltOnceUntilItIsCleared) {
    const std::string before = UrlOf(Kind::User);
    // The first UrlOf built the table from the old settings, so installing another base address
    // changes nothing yet. Only after ClearUrlDic does the next lookup build it again and give the
    // new host. Code that switches servers must therefore clear the table.
    App::Settings::Install(BuildSettingsWith({{"ApiBaseUrl", "https://other.test.example"}}));
    EXPECT_EQ(UrlOf(Kind::User), before);
    UrlDefine::ClearUrlDic();
    EXPECT_EQ(UrlOf(Kind::User), "https://other.test.example/v1/User");
}

} // namespace
} // namespace ApiTests
