/*
 * Runs TakeOver::RequestCheck against a server with scripted answers and checks which requests go
 * out, in which order, and what they leave in the local user data. The fixture scripts success for
 * the check and the run, while the account answer is left to the tests. Answers arrive
 * asynchronously, so a test pumps until a callback counter moves and then reads the requests and
 * the stored values.
 */
#include "src/App/TakeOver/TakeOver.h"

#include "src/App/GlobalData/GlobalData.h"
#include "src/App/SaveData/LocalUserDataSaveKey.h"
#include "src/App/SaveData/PlayerPrefsUtil.h"
#include "tests/src/Api/Client/Account/ClientFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Quarn::Application::SaveData::LocalUserDataSaveKey;
using Quarn::Application::SaveData::PlayerPrefsUtil;
using Quarn::Domain::TakeOver::TakeOver;

// The id differs from the 3003 of the take-over answers, so a test can tell which of the two was
// set first.
constexpr const char* kAccountAnswer =
    R"({"Code":0,"MasterVersionSum":0,"AssetBundleVersion":0,"Result":{"User":{"UserId":"2002",)"
    R"("Uuid":"uuid-from-server","UidHash":"hash-from-server","FakeTime":""}}})";

class TakeOverRequestTest : public AccountTests::ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        Answer("/v1/TakeOver/Check", R"({"Code":0,"Result":{"UserId":3003}})");
        Answer("/v1/TakeOver/Run", R"({"Code":0,"Result":{"UserId":3003,"Uuid":"uuid-3003","UidHash":"hash-3003"}})");
    }
    // Method and path in the order of arrival; comparing the whole list also catches an extra or
    // repeated request.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& request : server.Requests()) paths.push_back(request.method + " " + request.path);
        return paths;
    }
};

TEST_F(TakeOverRequestTest, ADeviceWithoutAnAccountFirstGetsOneThenChecks) {
    LocalUserDataController& local = GlobalData::Get().localUserData;
    local.set_user_id("");
    local.set_uuid("");
    // The flag is stored first, so that its absence at the end shows that the take-over removed
    // it.
    GlobalData::Get().takeOver.takeover_new_user = 1;
    GlobalData::Get().takeOver.TakeOverNewUserSave();
    Answer("/v1/User", kAccountAnswer);

    int succeeded = 0;
    int failed = 0;
    TakeOver().RequestCheck(
        "3003", "pass-1234", [&] { ++succeeded; }, [&] { ++failed; });
    // Either callback ends the wait, so a failure shows up in the counts below and not as a wait
    // that runs out.
    PumpUntil([&] { return succeeded + failed > 0; }, "the take-over");

    EXPECT_EQ(Paths(), (std::vector<std::string>{"GET /v1/User", "POST /v1/TakeOver/Check", "POST /v1/TakeOver/Run"}));
    const auto account = RequestsFor("/v1/User").front();
    // The local uuid was emptied above; 36 is the length of a uuid's text, 32 hex digits and 4
    // hyphens.
    EXPECT_EQ(account.Header("User-uuid").size(), 36u) << "a new uuid went with the account request";
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(PlayerPrefsUtil::HasKey(LocalUserDataSaveKey::TAKEOVER_NEW_USER));
    EXPECT_EQ(accountNeighbours->crashReportUserIds.front(), "2002") << "the account's id, before the take-over's";
    EXPECT_EQ(local.user_id(), "3003");
    EXPECT_EQ(local.uuid(), "uuid-3003");
}

TEST_F(TakeOverRequestTest, ADeviceWithAnAccountChecksAtOnceAndAFailedAccountRequestStopsBeforeTheCheck) {
    int succeeded = 0;
    TakeOver().RequestCheck("3003", "pass-1234", [&] { ++succeeded; }, {});
    PumpUntil([&] { return succeeded > 0; }, "the take-over");
    EXPECT_EQ(Paths(), (std::vector<std::string>{"POST /v1/TakeOver/Check", "POST /v1/TakeOver/Run"}));

    // Emptying the id is enough to bring the account request back; the uuid stays as the first
    // take-over left it.
    GlobalData::Get().localUserData.set_user_id("");
    Answer("/v1/User", R"({"Code":100500,"Message":"account refused"})");
    // The server keeps the requests of the first half, so the check is on the growth: 2 before, 3
    // after.
    const std::size_t before = server.Requests().size();
    const std::size_t dialogs = modal->Count();
    int failed = 0;
    TakeOver().RequestCheck("3003", "pass-1234", {}, [&] { ++failed; });
    PumpUntil([&] { return failed > 0; }, "the failure");
    // The dialog is awaited separately, as it need not be up when the failure callback runs.
    PumpUntil([&] { return modal->Count() > dialogs; }, "the connector's dialog");
    EXPECT_EQ(server.Requests().size(), before + 1) << "only the account request";
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "account refused"));
}

} // namespace
