// The battle skip, challenge reset and stamina clients: each request on the wire,
// the skip's rewards, the reports they send after the user-data delta has been
// applied, and what a failure leaves to the connector.

#include "tests/src/Api/Client/ClientsFixture.h"

#include "src/Api/Client/BattleSkip/BattleSkipApi.h"
#include "src/Api/Client/BattleSkip/ResetChallengeCount.h"
#include "src/Api/Client/BattleSkip/StaminaChargeApi.h"
#include "src/Data/User/Account/StaminaRecovery.h"
#include "src/Data/User/Stage/SpecialStageTables.h"
#include "src/Data/User/Stage/StoryStageTables.h"

namespace ClientsATests {
namespace {

using namespace Quarn::Api;
using namespace Quarn::Api::Post;
using Quarn::Api::Connector::BattleSkipApi;
using Quarn::Api::Response::BattleSkipApiResponse;

// The challenge lists and the stamina data are single shared instances, so they would carry rows
// from one test into the next. They are emptied before each test because the reset and recharge
// reports take numbers from them.
class BattleSkipClientTest : public ClientsTest {
protected:
    void SetUp() override {
        ClientsTest::SetUp();
        Quarn::Domain::User::StageChallengeList::Instance()->Clear();
        Quarn::Domain::User::SpecialStageChallengeList::Instance()->Clear();
        Quarn::Domain::User::StaminaRecovery::Instance()->Clear();
    }
};

// The numbers of the report come from the posted body, as this client is given no quest. They are
// kind, mode, chapter, stage and the number of skips, so one report covers all the skips of a
// request.
TEST_F(BattleSkipClientTest, EachSkipPostsItsBodyReportsTheClearsAndThenHandsOnTheRewards) {
    struct Case {
        const char* path;
        // Takes a success action and no failure action, since a failed skip is left to the
        // connector.
        std::function<void(BattleSkipApi&, BattleSkipApi::SuccessAction)> skip;
        FieldList fields;
        Report report;
    };
    const std::vector<Case> cases = {
        {"Stage/BattleSkip",
         [](BattleSkipApi& client, BattleSkipApi::SuccessAction done) {
             // Hard is written as 2 in the form and again in the report, which reads 1, 2, 2, 5, 3
             // with the count of 3 at the end.
             client.BattleSkip(BattleSkipPost(2, 5, StageMode::Hard, 3), std::move(done));
         },
         {{"ChapterId", "2"}, {"StageId", "5"}, {"StageMode", "2"}, {"Count", "3"}},
         {"ClearStage", {1, 2, 2, 5, 3}}},
        {"Stage/Event/BattleSkip",
         [](BattleSkipApi& client, BattleSkipApi::SuccessAction done) {
             // The event id fills the chapter position, as it does for an event battle's result:
             // 2, 3, 7, 4, and then the count of 10.
             client.EventBattleSkip(EventBattleSkipPost(7, 4, StageMode::VeryHard, 10), std::move(done));
         },
         {{"EventId", "7"}, {"StageId", "4"}, {"StageMode", "3"}, {"Count", "10"}},
         {"ClearStage", {2, 3, 7, 4, 10}}},
        // An event boss: the boss stage as mode, the event as chapter, no stage.
        {"Stage/Event/Boss/BattleSkip",
         [](BattleSkipApi& client, BattleSkipApi::SuccessAction done) {
             client.EventBossBattleSkip(EventBossBattleSkipPost(7, 2, 1), std::move(done));
         },
         {{"EventId", "7"}, {"StageId", "2"}, {"Count", "1"}},
         {"ClearStage", {3, 2, 7, 0, 1}}},
        {"Stage/Special/BattleSkip",
         [](BattleSkipApi& client, BattleSkipApi::SuccessAction done) {
             // This body has neither mode nor chapter, so both are reported as 0. The result
             // client differs here, as it reports the mode of the quest for a special stage.
             client.SpecialBattleSkip(SpecialBattleSkipPost(31, 2), std::move(done));
         },
         {{"StageId", "31"}, {"Count", "2"}},
         {"ClearStage", {4, 0, 0, 31, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        AnswerApi(c.path, Fixture("battle_skip.json"));
        const std::size_t before = ApiRequests().size();
        analytics->reports.clear();
        events.clear();
        std::shared_ptr<const BattleSkipApiResponse> answer;
        BattleSkipApi client;
        // The function captures by reference and runs during the pumping below, while the answer
        // variable of this case still exists.
        c.skip(client, [&](std::shared_ptr<const BattleSkipApiResponse> response) {
            events.push_back("rewards");
            answer = std::move(response);
        });
        PumpUntilIdle();

        ASSERT_EQ(ApiRequests().size(), before + 1);
        const LoopbackRequest request = ApiRequests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, std::string("/v1/") + c.path);
        EXPECT_EQ(FieldsOf(request), c.fields);
        ExpectIdentityHeaders(request);

        EXPECT_EQ(analytics->reports, std::vector<Report>{c.report});
        // The report must already be in the log when the caller's entry is written. Swapping the
        // two steps in the client would leave every value right and fail only here.
        EXPECT_EQ(EventsFrom("analytics ClearStage"), (std::vector<std::string>{"analytics ClearStage", "rewards"}))
            << "the report goes out before the caller sees the rewards";
        ASSERT_TRUE(answer && answer->Result);
        const auto& reward = *answer->Result;
        ASSERT_EQ(reward.DropRewardList.size(), 2u);
        EXPECT_EQ(reward.DropRewardList[1].ItemType, 12);
        EXPECT_EQ(reward.DropRewardList[1].ItemId, 40);
        EXPECT_EQ(reward.DropRewardList[1].Amount, 90);
        EXPECT_EQ(reward.Coin, 5400);
        EXPECT_EQ(reward.Exp, 360);
        // The badge is reached through a pointer of its own, so it is checked before its flags are
        // read.
        ASSERT_TRUE(reward.Badge);
        EXPECT_TRUE(reward.Badge->GachaBox);
        EXPECT_TRUE(reward.Badge->Mission);
    }
}

// The result client claims 107007 and shows its own dialog, but this client does not. The dialog
// expected here comes from the connector, no rewards are handed on and no clear is reported.
TEST_F(BattleSkipClientTest, AFailedSkipLeavesEverythingToTheConnector) {
    AnswerApi("Stage/BattleSkip", ApiTests::Envelope(107007, "スキップチケットが使えません"));
    int rewards = 0;
    BattleSkipApi().BattleSkip(BattleSkipPost(1, 1, StageMode::Normal, 1),
                               [&](std::shared_ptr<const BattleSkipApiResponse>) { ++rewards; });
    PumpUntilDialogs(1);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(analytics->reports.empty());
    EXPECT_EQ(modal->LastTitle(), Text(ApiTests::Key::ConnectionErrorTitle));
    EXPECT_EQ(modal->LastMessage(), "スキップチケットが使えません" + Text(ApiTests::Key::SuggestAppsTryMessage));
}

// The last number of these reports is not part of the request. It is read from the user data after
// the answer has been applied, so reporting any earlier would send the value from before the reset
// or the recharge.
TEST_F(BattleSkipClientTest, ResetsAndTheRechargeSendTheirFormAndReportWhatTheDeltaLeft) {
    struct Case {
        const char* name;
        const char* path;
        std::string body;
        // Both actions are handed over for each request. The table's lambdas take them as auto,
        // which here means the same function type as in this signature.
        std::function<void(std::function<void()>, std::function<void()>)> send;
        FieldList fields;
        Report report;
    };
    const std::vector<Case> cases = {
        {"a story stage's reset",
         "Stage/ResetChallengeCount",
         Fixture("challenge_reset.json"),
         [](auto done, auto failed) {
             // The form has three fields, so the 3 that ends 1, 2, 2, 5, 3 can only come from the
             // stage's row in the challenge list, which the fixture's data has filled.
             ResetChallengeCount().ResetChallenge(ResetChallengeCountPost(2, 5, StageMode::Hard), done, failed);
         },
         {{"ChapterId", "2"}, {"StageId", "5"}, {"StageMode", "2"}},
         {"ResetStageChallengeCount", {1, 2, 2, 5, 3}}},
        {"a story stage without a challenge row",
         "Stage/ResetChallengeCount",
         Fixture("envelope.json"),
         [](auto done, auto failed) {
             // Asks for chapter 3, stage 1, which has no row. The row left by the case before
             // belongs to chapter 2, stage 5, and must not be picked up, so the report ends in 0
             // and is still sent.
             ResetChallengeCount().ResetChallenge(ResetChallengeCountPost(3, 1, StageMode::Normal), done, failed);
         },
         {{"ChapterId", "3"}, {"StageId", "1"}, {"StageMode", "1"}},
         {"ResetStageChallengeCount", {1, 1, 3, 1, 0}}},
        {"the special stages' reset",
         "Stage/Special/ResetChallengeCount",
         Fixture("challenge_reset.json"),
         [](auto done, auto failed) { ResetChallengeCount().ResetSpecialChallenge(done, failed); },
         {{"null", "null"}},
         {"ResetStageChallengeCount", {4, 0, 0, 0, 6}}},
        {"the stamina recharge",
         "User/StaminaRecovery",
         Fixture("stamina_recovery.json"),
         [](auto done, auto failed) { StaminaChargeApi().StaminaCharge(done, failed); },
         {{"post", "empty"}},
         {"HealStamina", {4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerApi(c.path, c.body);
        const std::size_t before = ApiRequests().size();
        analytics->reports.clear();
        events.clear();
        int failed = 0;
        // Success goes into the event log and not into a counter, because its place relative to
        // the report matters here.
        c.send([&] { events.push_back("done"); }, [&] { ++failed; });
        PumpUntilIdle();

        ASSERT_EQ(ApiRequests().size(), before + 1);
        const LoopbackRequest request = ApiRequests().back();
        EXPECT_EQ(request.method, "POST") << "the placeholder field keeps a body-less request a POST";
        EXPECT_EQ(request.path, std::string("/v1/") + c.path);
        // The special reset and the recharge have no values to send, yet each writes one
        // placeholder pair. The two pairs differ, null with null and post with empty, and they are
        // compared exactly.
        EXPECT_EQ(FieldsOf(request), c.fields);
        ExpectIdentityHeaders(request);

        EXPECT_EQ(failed, 0);
        EXPECT_EQ(analytics->reports, std::vector<Report>{c.report});
        // Calling front on an empty log is undefined, so the test stops here when nothing was
        // recorded.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), "done") << "the caller runs before the report";
    }
}

// When the server refuses, the failure action runs once and nothing is reported, as no reset or
// recharge took place. The same holds for all three requests.
TEST_F(BattleSkipClientTest, ARefusedResetOrRechargeTellsTheCallerAndShowsTheServersMessage) {
    struct Case {
        const char* path;
        std::function<void(std::function<void()>, std::function<void()>)> send;
    };
    const std::vector<Case> cases = {
        {"Stage/ResetChallengeCount",
         [](auto done, auto failed) {
             ResetChallengeCount().ResetChallenge(ResetChallengeCountPost(2, 5, StageMode::Hard), done, failed);
         }},
        {"Stage/Special/ResetChallengeCount",
         [](auto done, auto failed) { ResetChallengeCount().ResetSpecialChallenge(done, failed); }},
        {"User/StaminaRecovery", [](auto done, auto failed) { StaminaChargeApi().StaminaCharge(done, failed); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        AnswerApi(c.path, ApiTests::Envelope(100500, "ダイヤが足りません"));
        const std::size_t dialogs = modal->Count();
        analytics->reports.clear();
        int done = 0;
        int failed = 0;
        c.send([&] { ++done; }, [&] { ++failed; });
        // Waits for the dialog and not for idle, because the request is only settled once the
        // dialog has been closed further down.
        PumpUntilDialogs(dialogs + 1);
        EXPECT_EQ(done, 0);
        EXPECT_EQ(failed, 1);
        EXPECT_TRUE(analytics->reports.empty());
        // The server's text stands alone for this code, without the suggestion that follows it for
        // 107007 in the failed skip.
        EXPECT_EQ(modal->LastMessage(), "ダイヤが足りません");
        modal->CloseLast(); // to the home scene, the queue cleared
        PumpUntilIdle();
        EXPECT_EQ(failed, 1) << "the clear that follows is no news";
    }
}

} // namespace
} // namespace ClientsATests
