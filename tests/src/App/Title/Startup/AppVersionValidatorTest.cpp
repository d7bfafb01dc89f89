/*
 * Checks how an installed version is compared with the one a server names, first as a bare
 * comparison and then through a request. The two rule tests call the static comparison on pairs of
 * strings and read the captured log when a part is unreadable. The request test puts the installed
 * version into the shared GlobalData, queues an answer, pumps until the callback has run, then
 * checks the verdict and the store link.
 */
#include "src/App/Title/Startup/AppVersionValidator.h"

#include "src/App/GlobalData/GlobalData.h"
#include "tests/src/Api/Client/Account/ClientFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(AppVersionValidatorRule, ComparesNumberByNumberFromTheLeft) {
    struct Case {
        const char* local;
        const char* server;
        bool upToDate;
    };
    const Case cases[] = {
        {"1.2.10", "1.2.9", true}, // numbers, not text
        {"1.3.0", "1.2.9", true},     {"1.2.9", "1.3.0", false},   {"1.2.3", "1.2.3", true},
        {"0.9.9", "1.0.0", false},    {"2.0.0", "1.9.9", true},    {"1.2.3", "1.2.4", false},
        {"1.2.3.9", "1.2.3.1", true}, // parts after the third are ignored
        {"1.2.3", "1.2.3.7", true},   {"1.2.2.9", "1.2.3", false}, {"1.2", "1.2.0", true}, // a missing part is 0
        {"1.2", "1.2.1", false},      {"1", "0.9.9", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppVersionValidator::IsUpToDate(c.local, c.server), c.upToDate) << c.local << " against " << c.server;
    }
}

TEST(AppVersionValidatorRule, APartThatIsNoNumberLogsAnErrorAndCountsAsUpToDate) {
    // In order: a letter, an empty text, an empty middle part, a sign, a trailing letter and a
    // number too large to hold.
    for (const char* server : {"1.x.0", "", "1..0", "-1.0.0", "1.2.3a", "99999999999999999999.0.0"}) {
        TestSupport::LogCapture log;
        EXPECT_TRUE(AppVersionValidator::IsUpToDate("1.2.3", server)) << server;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "AppVersionValidator")) << server;
    }
    TestSupport::LogCapture log;
    // The first parts, 1 against 9, would alone give false; the unreadable y in the local version
    // still turns the result to true, with a single error logged.
    EXPECT_TRUE(AppVersionValidator::IsUpToDate("1.y.3", "9.9.9"));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}

class AppVersionRequestTest : public AccountTests::ClientTest {};

TEST_F(AppVersionRequestTest, TheAnswerIsComparedWithTheInstalledVersion) {
    GlobalData::Get().localUserData.app_version = "1.2.10";
    for (const auto& [server, upToDate] :
         std::vector<std::pair<std::string, bool>>{{"1.2.9", true}, {"1.3.0", false}}) {
        Answer("/v1/AppVersion", R"({"Code":0,"Result":{"AppVersion":")" + server +
                                     R"(","PlayStoreUrl":"https://store.example/app","AppStoreUrl":""}})");
        std::optional<bool> result;
        std::string storeUrl;
        AppVersionValidator().Validate(
            [&](bool isUpToDate, const std::shared_ptr<const AppVersionValidator::Response>& r) {
                result = isUpToDate;
                if (r && r->Result) storeUrl = r->Result->PlayStoreUrl;
            });
        PumpUntil([&] { return result.has_value(); }, "the answer");
        EXPECT_EQ(result, upToDate) << server;
        EXPECT_EQ(storeUrl, "https://store.example/app");
    }
    const auto requests = RequestsFor("/v1/AppVersion");
    // One request per loop pass. The ASSERT ends the test before requests[0] could be read from an
    // empty list.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
}

} // namespace
