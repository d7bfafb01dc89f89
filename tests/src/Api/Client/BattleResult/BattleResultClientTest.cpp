// The battle result client: the three bodies, each result on the wire and its
// rewards, the clear and first-clear reports, and the battle codes it claims.

#include "tests/src/Api/Client/ClientsFixture.h"

#include "src/Api/Client/BattleResult/BattleApi.h"

namespace ClientsATests {
namespace {

using namespace Quarn::Api::Post;
using Quarn::Api::Connector::BattleApi;
using Quarn::Api::Response::BattleApiResponse;
using Quarn::Domain::QuestSelect::Data::QuestGroupType;
using Quarn::Domain::QuestSelect::Data::StageMode;
using QuestType = QuestGroupType::eQuestGroupType;

namespace QuestData = Quarn::Domain::QuestSelect::Data;

// Stands in for the battle's quest with values fixed at construction. The client is given this
// object and the report numbers expected below follow from it, so a test sets what gets reported
// by choosing these values, apart from the posted body.
class TestQuest final : public Quarn::Domain::QuestSelect::Model::IQuestTypeModel {
public:
    TestQuest(QuestData::QuestGroupType::eQuestGroupType type, std::int32_t chapterId, std::int32_t stageId,
              QuestData::StageMode mode, std::int32_t eventId)
        : m_Type(type), m_ChapterId(chapterId), m_StageId(stageId), m_Mode(mode), m_EventId(eventId) {}

    QuestData::QuestGroupType::eQuestGroupType QuestType() const override { return m_Type; }
    std::int32_t ChapterId() const override { return m_ChapterId; }
    std::int32_t StageId() const override { return m_StageId; }
    QuestData::StageMode StageMode() const override { return m_Mode; }
    std::int32_t EventId() const override { return m_EventId; }

private:
    QuestData::QuestGroupType::eQuestGroupType m_Type;
    std::int32_t m_ChapterId;
    std::int32_t m_StageId;
    QuestData::StageMode m_Mode;
    std::int32_t m_EventId;
};

// Leaves the event id at 0 for quest kinds that have none. Callers get a pointer to const, which
// the client can share, so a quest built inside a table or a call stays alive for as long as
// somebody holds it.
std::shared_ptr<const TestQuest> Quest(QuestType type, std::int32_t chapterId, std::int32_t stageId, StageMode mode,
                                       std::int32_t eventId = 0) {
    return std::make_shared<TestQuest>(type, chapterId, stageId, mode, eventId);
}

// Checks the bodies without any connection: each post object is built, asked for its form data and
// compared. Lists are joined by commas with no space, an empty list gives an empty value, and a
// field without content is still written, as with the empty LockMembers.
TEST(BattleResultPostTest, BodiesWriteTheBattlesValuesInTheirFieldOrder) {
    struct Case {
        const char* name;
        // Taken from the post object while the table is being built, so the temporary post is gone
        // by the time the loop compares.
        FormFields fields;
        FieldList expected;
    };
    const Case cases[] = {
        {"a won story battle with a supporter from slot 1",
         BattleResultPost(2, "124000777", 1).GetPostData(),
         {{"ClearRank", "2"}, {"BattleSupporterFriendId", "124000777"}, {"BattleSupporterSlot", "1"}}},
        {"a won story battle without a supporter",
         BattleResultPost(1, "", 0).GetPostData(),
         {{"ClearRank", "1"}, {"BattleSupporterFriendId", ""}, {"BattleSupporterSlot", "0"}}},
        {"a lost event-boss battle in which one of two bosses fell",
         EventBossBattleResultPost(0, 7, 2, {250000, 91234}).GetPostData(),
         {{"ClearRank", "0"}, {"EventId", "7"}, {"StageId", "2"}, {"BossValues", "250000,91234"}}},
        {"an event-boss stage that watches no boss",
         EventBossBattleResultPost(1, 7, 3, {}).GetPostData(),
         {{"ClearRank", "1"}, {"EventId", "7"}, {"StageId", "3"}, {"BossValues", ""}}},
        {"a won survival battle in which no unit died",
         SurvivalBattleResultPost(3, {0, 0, 0, 0, 0}, {}, "", 0, 0).GetPostData(),
         {{"ClearRank", "3"},
          {"BossValues", "0,0,0,0,0"},
          {"LockMembers", ""},
          {"BattleSupporterFriendId", ""},
          {"BattleSupporterSlot", "0"},
          {"IsLockBattleSupport", "0"}}},
        {"a lost survival battle with a supporter",
         SurvivalBattleResultPost(0, {52000, 0}, {1001, 1004, 1006}, "124000777", 2, 1).GetPostData(),
         {{"ClearRank", "0"},
          {"BossValues", "52000,0"},
          {"LockMembers", "1001,1004,1006"},
          {"BattleSupporterFriendId", "124000777"},
          {"BattleSupporterSlot", "2"},
          {"IsLockBattleSupport", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The form data has a type of its own, so it is copied into a FieldList before comparing.
        // The comparison then covers the order of the fields as well as their names and values.
        EXPECT_EQ(FieldList(c.fields.begin(), c.fields.end()), c.expected);
    }
}

// What a caller of the client saw.
struct ResultOutcome {
    int succeeded = 0;
    int failed = 0;
    std::shared_ptr<const BattleApiResponse> answer;

    // The returned function holds this object and the event log by reference, so both must stay in
    // place until the pumping is over. It writes "result" into the same log that receives the
    // analytics entries, which is what lets a test compare their order.
    BattleApi::SuccessAction OnSuccess(EventLog& events) {
        return [this, &events](std::shared_ptr<const BattleApiResponse> response) {
            events.push_back("result");
            ++succeeded;
            answer = std::move(response);
        };
    }
    // Counts without writing to the event log, so a failure shows up in the counter and leaves the
    // order checks alone.
    BattleApi::FailedAction OnFailed() {
        return [this] { ++failed; };
    }
};

class BattleResultClientTest : public ClientsTest {};

TEST_F(BattleResultClientTest, EachResultPostsItsBodyReportsTheClearAndHandsOnTheRewards) {
    struct Case {
        const char* path;
        std::shared_ptr<const TestQuest> quest;
        // Wraps the call because the client has a separate method for each kind of battle and they
        // do not all take the same post type. The loop can then treat the five alike.
        std::function<void(BattleApi&, ResultOutcome&, EventLog&)> send;
        FieldList fields;
        // The stage as analytics name it: kind, mode, chapter, stage.
        std::vector<std::int64_t> stage;
    };
    const std::vector<Case> cases = {
        {"Stage/BattleResult",
         Quest(QuestType::Story, 2, 5, StageMode::Hard),
         [](BattleApi& client, ResultOutcome& o, EventLog& e) {
             client.ConnectBattleResult(BattleResultPost(2, "124000777", 1), o.OnSuccess(e), o.OnFailed());
         },
         {{"ClearRank", "2"}, {"BattleSupporterFriendId", "124000777"}, {"BattleSupporterSlot", "1"}},
         {1, 2, 2, 5}},
        {"Stage/Event/BattleResult",
         Quest(QuestType::Event, 0, 4, StageMode::VeryHard, 7),
         [](BattleApi& client, ResultOutcome& o, EventLog& e) {
             // The quest's chapter is 0 here, yet 7 is expected in the chapter position of the
             // report: for an event battle the event id takes that place. VeryHard becomes 3,
             // which gives 2, 3, 7, 4.
             client.ConnectEventBattleResult(BattleResultPost(5, "", 0), o.OnSuccess(e), o.OnFailed());
         },
         {{"ClearRank", "5"}, {"BattleSupporterFriendId", ""}, {"BattleSupporterSlot", "0"}},
         {2, 3, 7, 4}},
        // An event boss: the event id as chapter, the boss stage id as mode and stage.
        {"Stage/Event/Boss/BattleResult",
         Quest(QuestType::EventBoss, 7, 2, StageMode::Normal, 7),
         [](BattleApi& client, ResultOutcome& o, EventLog& e) {
             // The quest's mode is Normal, which the special case reports as 1, but the second
             // number expected here is 2. It is the boss stage id, which therefore appears twice
             // in 3, 2, 7, 2.
             client.ConnectEventBossBattleResult(EventBossBattleResultPost(1, 7, 2, {300000, 120000}), o.OnSuccess(e),
                                                 o.OnFailed());
         },
         {{"ClearRank", "1"}, {"EventId", "7"}, {"StageId", "2"}, {"BossValues", "300000,120000"}},
         {3, 2, 7, 2}},
        {"Stage/Special/BattleResult",
         Quest(QuestType::Special, 0, 31, StageMode::Normal),
         [](BattleApi& client, ResultOutcome& o, EventLog& e) {
             // A special stage has no chapter, so that position stays 0 while the quest's own mode
             // is still reported: 4, 1, 0, 31.
             client.ConnectSpecialBattleResult(BattleResultPost(3, "124000778", 3), o.OnSuccess(e), o.OnFailed());
         },
         {{"ClearRank", "3"}, {"BattleSupporterFriendId", "124000778"}, {"BattleSupporterSlot", "3"}},
         {4, 1, 0, 31}},
        {"Stage/Survival/BattleResult",
         Quest(QuestType::Survival, 0, 6, StageMode::Hard),
         [](BattleApi& client, ResultOutcome& o, EventLog& e) {
             // One member is locked while the supporter is not, so LockMembers and
             // IsLockBattleSupport are seen to be independent. Neither reaches the report, which
             // again comes from the quest: 5, 2, 0, 6.
             client.ConnectSurvivalBattleResult(SurvivalBattleResultPost(4, {0, 0}, {1004}, "124000777", 2, 0),
                                                o.OnSuccess(e), o.OnFailed());
         },
         {{"ClearRank", "4"},
          {"BossValues", "0,0"},
          {"LockMembers", "1004"},
          {"BattleSupporterFriendId", "124000777"},
          {"BattleSupporterSlot", "2"},
          {"IsLockBattleSupport", "0"}},
         {5, 2, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        AnswerApi(c.path, Fixture("battle_result.json"));
        // The recorded requests pile up over the cases of this test, so the count is taken before
        // sending and exactly one more is expected afterwards.
        const std::size_t before = ApiRequests().size();
        // Reports and events are emptied for each case; otherwise entries of the previous quest
        // kind would end up in the exact comparisons below.
        analytics->reports.clear();
        events.clear();
        ResultOutcome outcome;
        BattleApi client(c.quest);
        c.send(client, outcome, events);
        PumpUntilIdle();

        // Has to stop the test when it fails, because the next line takes the last request and
        // there may be none, or one left from an earlier case.
        ASSERT_EQ(ApiRequests().size(), before + 1);
        const LoopbackRequest request = ApiRequests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, std::string("/v1/") + c.path);
        EXPECT_EQ(FieldsOf(request), c.fields);
        ExpectIdentityHeaders(request);

        EXPECT_EQ(outcome.succeeded, 1);
        // Both pointers are checked before the result is dereferenced. The two size checks below
        // protect the indexing in the same way.
        ASSERT_TRUE(outcome.answer && outcome.answer->Result);
        const BattleApiResponse::BattleApiResponseData& result = *outcome.answer->Result;
        ASSERT_EQ(result.DropRewardList.size(), 2u);
        EXPECT_EQ(result.DropRewardList[1].ItemType, 9);
        EXPECT_EQ(result.DropRewardList[1].ItemId, 1003);
        EXPECT_EQ(result.DropRewardList[1].Amount, 1);
        ASSERT_EQ(result.FirstRewardList.size(), 1u);
        EXPECT_EQ(result.FirstRewardList[0].Amount, 50);
        EXPECT_EQ(result.Coin, 1800);
        EXPECT_EQ(result.Exp, 120);
        EXPECT_TRUE(result.IsFirstClear);

        // ClearStage carries the four stage numbers and then a 1, so the story case expects 1, 2,
        // 2, 5, 1. The 1 is not the clear rank, since the ranks posted by these cases run from 1
        // to 5 while it stays the same. FirstClear carries the four numbers alone.
        std::vector<std::int64_t> cleared = c.stage;
        cleared.push_back(1);
        EXPECT_EQ(analytics->reports, (std::vector<Report>{{"ClearStage", cleared}, {"FirstClear", c.stage}}));
        // Comparing the contents of the reports says nothing about when the caller was told, so
        // the order is checked through the shared log. The skip client works the other way round
        // and reports before it calls back.
        EXPECT_EQ(EventsFrom("result"),
                  (std::vector<std::string>{"result", "analytics ClearStage", "analytics FirstClear"}))
            << "the caller sees the rewards before the reports go out";
    }
}

// The two reports depend on different sources: ClearStage on the rank that was posted, FirstClear
// on the flag in the answer. That is why rank 0 with the flag set still gives a FirstClear, and
// rank 1 without it gives ClearStage alone.
TEST_F(BattleResultClientTest, OnlyAClearRankAboveZeroAndAFirstClearAreReported) {
    struct Case {
        const char* name;
        std::int32_t clearRank;
        bool firstClear;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"a lost battle that was not a first clear", 0, false, {}},
        {"a lost battle the server marks as a first clear", 0, true, {"FirstClear"}},
        {"a win that was cleared before", 1, false, {"ClearStage"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result holds nothing but the flag, so the answer also has to be readable without
        // reward lists, coins or experience.
        AnswerApi("Stage/Survival/BattleResult",
                  ApiTests::Envelope(
                      200, "", std::string(R"("Result":{"IsFirstClear":)") + (c.firstClear ? "true" : "false") + "}"));
        analytics->reports.clear();
        // The battle scene passes no failure action, and may pass no success one.
        BattleApi(Quest(QuestType::Survival, 0, 6, StageMode::Hard))
            .ConnectSurvivalBattleResult(SurvivalBattleResultPost(c.clearRank, {}, {}, "", 0, 0), {});
        // The client was a temporary and is already destroyed when the answer is pumped. The
        // reports still have to go out, so whatever they need, the quest included, must outlive
        // the client object.
        PumpUntilIdle();
        // Only the names are compared, because the numbers inside the reports are covered by the
        // test above.
        std::vector<std::string> names;
        for (const Report& report : analytics->reports) names.push_back(report.name);
        EXPECT_EQ(names, c.reports);
    }
}

// A null quest must not cost the player the rewards. The success action runs as usual, both
// reports are left out although the rank is above zero, and a warning in the log tells why.
TEST_F(BattleResultClientTest, WithoutTheBattlesQuestTheResultStillArrivesButNothingIsReported) {
    AnswerApi("Stage/BattleResult", Fixture("battle_result.json"));
    ResultOutcome outcome;
    BattleApi(nullptr).ConnectBattleResult(BattleResultPost(2, "", 0), outcome.OnSuccess(events));
    PumpUntilIdle();
    EXPECT_EQ(outcome.succeeded, 1);
    EXPECT_TRUE(analytics->reports.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no quest of the battle"));
}

// For these codes the client shows its own dialog and the connector keeps running. What differs is
// the step after closing: all of the listed codes load the home scene except 107007, which leaves
// the player where they are.
TEST_F(BattleResultClientTest, TheBattleCodesAreShownHereAndLeadHomeOrStay) {
    struct Case {
        int code;
        bool toHome;
    };
    const Case cases[] = {{107000, true}, {107001, true}, {107002, true}, {107003, true}, {107004, true},
                          {107005, true}, {107006, true}, {107100, true}, {107007, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Claimed codes count towards the connector's quit limit like any failure.
        connector->ClearConnectAll(true);
        AnswerApi("Stage/BattleResult", ApiTests::Envelope(c.code, "バトルを続けられません"));
        // Dialogs and loaded scenes add up over the nine cases, so both are compared with the
        // counts taken here instead of with fixed numbers.
        const std::size_t dialogs = modal->Count();
        const std::size_t scenes = neighbours->loadedScenes.size();
        ResultOutcome outcome;
        BattleApi(Quest(QuestType::Story, 1, 1, StageMode::Normal))
            .ConnectBattleResult(BattleResultPost(1, "", 0), outcome.OnSuccess(events), outcome.OnFailed());
        PumpUntilDialogs(dialogs + 1);
        // The first wait ends as soon as one dialog is up. Pumping on until idle gives a second
        // one, such as the connector's, the chance to appear before the count is checked.
        PumpUntilIdle();
        EXPECT_EQ(outcome.failed, 1);
        EXPECT_EQ(outcome.succeeded, 0);
        ASSERT_EQ(modal->Count(), dialogs + 1) << "one dialog, the client's own";
        EXPECT_EQ(modal->Last().kind, ApiTests::DialogKind::ErrorMessage);
        EXPECT_EQ(modal->LastTitle(), Text(ApiTests::Key::ConnectionErrorTitle));
        // The server's text comes first, with the suggestion text joined directly to it.
        EXPECT_EQ(modal->LastMessage(), "バトルを続けられません" + Text(ApiTests::Key::SuggestAppsTryMessage));
        EXPECT_FALSE(connector->IsPause()) << "a claimed code leaves the queue running";
        EXPECT_EQ(neighbours->loadedScenes.size(), scenes) << "nothing happens before the dialog closes";

        // The scene change hangs on the closing of the dialog, so the count is unchanged before
        // this line and is looked at again only after one more frame.
        modal->CloseLast();
        Frame();
        if (c.toHome) {
            ASSERT_EQ(neighbours->loadedScenes.size(), scenes + 1);
            EXPECT_EQ(neighbours->loadedScenes.back(), Quarn::Api::IAPIConnectorNeighbours::HomeScene);
        } else {
            EXPECT_EQ(neighbours->loadedScenes.size(), scenes) << "the player stays in the battle scene";
        }
    }
}

// The counterpart of the test above: a code outside the claimed ones gets the connector's dialog
// and pauses the connector, while the caller's failure action still runs.
TEST_F(BattleResultClientTest, OtherCodesAreLeftToTheConnector) {
    AnswerApi("Stage/BattleResult", ApiTests::Envelope(106000, "データが古くなっています"));
    ResultOutcome outcome;
    BattleApi(Quest(QuestType::Story, 1, 1, StageMode::Normal))
        .ConnectBattleResult(BattleResultPost(1, "", 0), outcome.OnSuccess(events), outcome.OnFailed());
    PumpUntilDialogs(1);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(modal->LastTitle(), Text(ApiTests::Key::HaveUpdateErrorTitle)) << "the connector's dialog";
    EXPECT_TRUE(connector->IsPause());
    // Called directly, the callback answers false for a code it does not claim, here one from the
    // server and one for the network. It must also show nothing in that case, which the dialog
    // count of 1 at the end confirms.
    EXPECT_FALSE(BattleApi::FailedCallback(106000, "x"));
    EXPECT_FALSE(BattleApi::FailedCallback(static_cast<int>(ApiTests::ErrorCode::NETWORK), "x"));
    EXPECT_EQ(modal->Count(), 1u);
}

} // namespace
} // namespace ClientsATests
