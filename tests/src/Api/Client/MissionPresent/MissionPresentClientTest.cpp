// The mission and present box clients: each request on the wire with its answer
// read into its record, the present bodies, the present box's failure path and
// the developer tools' answers without a server.

#include "tests/src/Api/Client/ClientsFixture.h"

#include "src/Api/Client/MissionPresent/MissionApi.h"
#include "src/Api/Client/MissionPresent/PresentApiConnector.h"

#include "engine/core/GameObject.h"

namespace ClientsATests {
namespace {

using namespace Quarn::Api::Post;
using namespace Quarn::Api::Response;
using Quarn::Api::Connector::IPresentListResponseMock;
using Quarn::Api::Connector::MissionApi;
using Quarn::Api::Connector::PresentListApiConnector;
using Quarn::Api::Connector::PresentReceiveApiConnector;

// Checks the body without a server. Ids() and the Ids form field must give the same text, and the
// whole field list is compared, so a missing or extra field fails too. A post with no ids still
// carries an Ids field, with empty text.
TEST(PresentPostTest, ReceiveIdsAreJoinedInTheOrderAdded) {
    struct Case {
        const char* name;
        PresentReceivePost post;
        std::string ids;
    };
    // Filled before the table is built, because AddId changes the post in place and the table
    // takes a copy. Starting from 12, adding 15 and then 20 gives "12,15,20".
    PresentReceivePost three(4, 12);
    three.AddId(15);
    three.AddId(20);
    const Case cases[] = {
        {"no ids", PresentReceivePost(1), ""},
        {"one id", PresentReceivePost(2, 90121), "90121"},
        {"ids added in turn", three, "12,15,20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.post.Ids(), c.ids);
        const FormFields fields = c.post.GetPostData();
        EXPECT_EQ(FieldList(fields.begin(), fields.end()),
                  (FieldList{{"Page", std::to_string(c.post.Page())}, {"Ids", c.ids}}));
    }
}

class MissionPresentClientTest : public ClientsTest {};

// Each row names a path, the form fields expected on the wire and a fixture to answer with. The
// callbacks take a different record type per request, so each row's send does its own reading and
// reduces it to one bool, which lets a single loop judge them all.
TEST_F(MissionPresentClientTest, EveryMissionRequestReadsItsAnswer) {
    struct Case {
        const char* path;
        std::string method;
        FieldList fields;
        std::string fixture;
        // Sends the request; the check runs on the answer handed on.
        std::function<void(MissionApi&, std::function<void(bool)>)> send;
    };
    // The size test on MissionRewards stands before the reads of its second element; && stops
    // there when the list is shorter, so a bad answer gives false instead of an out-of-range read.
    const auto missionRead = [](const Mission& m) {
        return m.MissionId == 1201 && m.Progress == 3 && m.Goal == 5 && !m.IsReceived &&
               m.ChallengeDate == "2026-12-20 00:00:00" && m.MissionName == "story_clear_5" && m.MissionType == 1 &&
               m.MissionText == "メインストーリーを5回クリアしよう" && m.MissionRewards.size() == 2 &&
               m.MissionRewards[1].RewardId == 89 && m.MissionRewards[1].Priority == 2 &&
               m.MissionRewards[1].ItemType == 7 && m.MissionRewards[1].ItemId == 1003 &&
               m.MissionRewards[1].Amount == 1 && m.ToTransition == "QuestSelect";
    };
    // Shared by the four receive rows, which are all answered from the same fixture. The size is
    // tested first for the same reason as above.
    const auto receivedRead = [](const std::vector<ReceivedReward>& r) {
        return r.size() == 2 && r[0].ItemType == 2 && r[0].Amount == 50 && r[1].ItemId == 1003;
    };
    const std::vector<Case> cases = {
        {"Mission/Normal",
         "GET",
         {},
         "mission_list.json",
         [&](MissionApi& client, std::function<void(bool)> check) {
             // The callback captures by copy because check is a parameter of the enclosing lambda
             // and is gone once send returns, while the answer only arrives later, during the
             // pump. A capture by reference would dangle.
             client.RequestMissionNormal([=](std::shared_ptr<const MissionApiResponse> a) {
                 check(a && a->Result && a->Result->Missions.size() == 1 && missionRead(a->Result->Missions[0]) &&
                       a->Result->DailyMissions.size() == 1 && a->Result->DailyMissions[0].IsReceived &&
                       a->Result->DailyMissions[0].BeCount == 1);
             });
         }},
        {"Mission/Event",
         "GET",
         {},
         "mission_list.json",
         [&](MissionApi& client, std::function<void(bool)> check) {
             // The same fixture as the row before, read into another record: this one takes the
             // event lists out of it, where the normal request takes Missions and DailyMissions.
             client.RequestMissionEvent([=](std::shared_ptr<const MissionEventApiResponse> a) {
                 check(a && a->Result && a->Result->EventMissions.size() == 1 &&
                       a->Result->EventMissions[0].MissionRewards[0].Amount == 300 &&
                       a->Result->EventDailyMissions.size() == 1 && a->Result->EventDailyMissions[0].Goal == 3);
             });
         }},
        {"Mission/Receive/Normal",
         "POST",
         {{"MissionId", "1201"}},
         "mission_receive.json",
         [&](MissionApi& client, std::function<void(bool)> check) {
             // The id given here must come back as the MissionId form field of the row. The four
             // receive rows differ in the mission list they look at, so a record that read a
             // neighbour's list would show up.
             client.RequestMissionReceiveNormal(1201, [=](std::shared_ptr<const MissionReceiveNormalApiResponse> a) {
                 check(a && a->Result && receivedRead(a->Result->Received) && a->Result->Missions.size() == 1 &&
                       a->Result->Missions[0].IsReceived && a->Result->DailyMissions.size() == 1 &&
                       a->Result->IsItemLimitOver);
             });
         }},
        {"Mission/Receive/Daily",
         "POST",
         {{"MissionId", "3001"}},
         "mission_receive.json",
         [&](MissionApi& client, std::function<void(bool)> check) {
             client.RequestMissionReceiveDaily(3001, [=](std::shared_ptr<const MissionReceiveDailyApiResponse> a) {
                 check(a && a->Result && receivedRead(a->Result->Received) &&
                       a->Result->DailyMissions[0].MissionId == 3001 && a->Result->IsItemLimitOver);
             });
         }},
        {"Mission/Receive/Event",
         "POST",
         {{"MissionId", "5101"}},
         "mission_receive.json",
         [&](MissionApi& client, std::function<void(bool)> check) {
             client.RequestMissionReceiveEvent(5101, [=](std::shared_ptr<const MissionReceiveEventApiResponse> a) {
                 check(a && a->Result && receivedRead(a->Result->Received) &&
                       a->Result->EventMissions[0].Progress == 10 && a->Result->IsItemLimitOver);
             });
         }},
        {"Mission/Receive/EventDaily",
         "POST",
         {{"MissionId", "5201"}},
         "mission_receive.json",
         [&](MissionApi& client, std::function<void(bool)> check) {
             // The event's daily missions have their own path and record. The answer has to hold
             // mission 5201 in EventDailyMissions, not in the EventMissions that the row above
             // reads.
             client.RequestMissionReceiveEventDaily(
                 5201, [=](std::shared_ptr<const MissionReceiveEventDailyApiResponse> a) {
                     check(a && a->Result && receivedRead(a->Result->Received) &&
                           a->Result->EventDailyMissions[0].MissionId == 5201 && a->Result->IsItemLimitOver);
                 });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        AnswerApi(c.path, Fixture(c.fixture));
        // The server keeps the requests of the earlier rows, so the count is taken before sending.
        // In the third row it is 2, and exactly 3 are expected afterwards.
        const std::size_t before = ApiRequests().size();
        std::vector<bool> checks;
        MissionApi client;
        // Collects one entry per callback. The vector is captured by reference and has to outlive
        // the pump below, in which the answers arrive.
        c.send(client, [&](bool read) { checks.push_back(read); });
        PumpUntilIdle();

        // An assertion that ends the test, since back() on an empty list would be undefined. It
        // also catches a request sent twice.
        ASSERT_EQ(ApiRequests().size(), before + 1);
        const LoopbackRequest request = ApiRequests().back();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, std::string("/v1/") + c.path);
        EXPECT_EQ(FieldsOf(request), c.fields);
        ExpectIdentityHeaders(request);
        // Comparing with a list of one true covers three failures at once: an empty list means no
        // callback, {false} a misread answer, and {true, true} an answer handed on twice.
        EXPECT_EQ(checks, std::vector<bool>{true}) << "handed on once, read whole";
    }
}

TEST_F(MissionPresentClientTest, TwoReceivesOfOneKindAtOnceSendOnlyTheFirst) {
    AnswerApi("Mission/Receive/Daily", Fixture("mission_receive.json"));
    // Held before the calls are made, so that the first request is still unanswered when the
    // second one is asked for. Without this the first might finish early and the second would be a
    // legitimate new request.
    api->Hold();
    int answered = 0;
    MissionApi client;
    client.RequestMissionReceiveDaily(3001, [&](auto) { ++answered; });
    // This call is dropped, not queued: 3002 never reaches the server and its callback never runs.
    // A caller must therefore not wait for an answer to a second receive made while one is under
    // way.
    client.RequestMissionReceiveDaily(3002, [&](auto) { ++answered; });
    PumpUntilHeldOnApi();
    api->Release();
    PumpUntilIdle();
    ASSERT_EQ(ApiRequests().size(), 1u);
    EXPECT_EQ(FieldsOf(ApiRequests()[0]), (FieldList{{"MissionId", "3001"}}));
    EXPECT_EQ(answered, 1);
}

TEST_F(MissionPresentClientTest, ThePresentBoxPagesAndReceives) {
    // The history's page 2, as a query.
    AnswerApi("Present/List", Fixture("present_list.json"));
    std::shared_ptr<const PresentListApiResponse> page;
    // The connector is a temporary, destroyed at the end of this statement, so the request must
    // live on without it until the pump. FAIL() in the failure callback only leaves that lambda;
    // the check of page further down is what stops the test.
    PresentListApiConnector().Connect(
        PresentListPost(2, PresentListPost::eListType::History),
        [&](std::shared_ptr<const PresentListApiResponse> answer) { page = std::move(answer); }, [] { FAIL(); });
    PumpUntilIdle();
    ASSERT_EQ(ApiRequests().size(), 1u);
    LoopbackRequest request = ApiRequests().back();
    EXPECT_EQ(request.method, "GET");
    // The whole target is compared, which fixes the order of the query fields as well as their
    // values: History travels as ListType=1.
    EXPECT_EQ(request.target, "/v1/Present/List?Page=2&ListType=1");
    ExpectIdentityHeaders(request);
    ASSERT_TRUE(page && page->Result);
    const PresentListApiResponseData& list = *page->Result;
    // The numbers fit together: with 20 entries a page, page 2 begins at 21, and 42 entries need 3
    // pages. To is 22 because the fixture lists just two entries.
    EXPECT_EQ(
        std::vector<std::int32_t>({list.CurrentPage, list.LastPage, list.From, list.To, list.ParPage, list.Total}),
        (std::vector<std::int32_t>{2, 3, 21, 22, 20, 42}));
    ASSERT_EQ(list.Data.size(), 2u);
    const PresentData& present = list.Data[1];
    EXPECT_EQ(present.Id, 90122);
    EXPECT_EQ(present.ItemType, 7);
    EXPECT_EQ(present.ItemId, 1004);
    EXPECT_EQ(present.Amount, 1);
    EXPECT_EQ(present.Comment, "ログインボーナス");
    EXPECT_TRUE(present.IsReceived);
    EXPECT_EQ(present.ReceivedAt, "2026-12-25 09:00:00");
    EXPECT_EQ(present.ExpiresDate, "2027-01-24 23:59:59");
    EXPECT_EQ(present.CreatedAt, "2026-12-24 12:00:00");

    AnswerApi("Present/Receive", Fixture("present_receive.json"));
    // One id from the constructor and two added must leave as the single field
    // "90121,90122,90124", not as three fields.
    PresentReceivePost post(1, 90121);
    post.AddId(90122);
    post.AddId(90124);
    std::shared_ptr<const PresentReceiveApiResponse> received;
    PresentReceiveApiConnector().Connect(
        post, [&](std::shared_ptr<const PresentReceiveApiResponse> answer) { received = std::move(answer); },
        [] { FAIL(); });
    PumpUntilIdle();
    // Two, because the list request above is still counted; back() is then the receive.
    ASSERT_EQ(ApiRequests().size(), 2u);
    request = ApiRequests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/Present/Receive");
    EXPECT_EQ(FieldsOf(request), (FieldList{{"Page", "1"}, {"Ids", "90121,90122,90124"}}));
    ExpectIdentityHeaders(request);
    ASSERT_TRUE(received && received->Result);
    EXPECT_EQ(received->Result->Total, 1);
    ASSERT_EQ(received->Result->Data.size(), 1u);
    EXPECT_EQ(received->Result->Data[0].Amount, 5000);
    ASSERT_TRUE(received->Result->ReceiveResult);
    // This count and the three items below are the fixture's own values. They are not worked out
    // from the three ids asked for, so the fixture can change without touching the post.
    EXPECT_EQ(received->Result->ReceiveResult->NotReceiveCount, 1);
    ASSERT_EQ(received->Result->ReceiveResult->ReceiveItems.size(), 3u);
    EXPECT_EQ(received->Result->ReceiveResult->ReceiveItems[2].ItemType, 9);
    EXPECT_EQ(received->Result->ReceiveResult->ReceiveItems[2].ItemId, 15);
    EXPECT_EQ(received->Result->ReceiveResult->ReceiveItems[2].Amount, 20);
}

TEST_F(MissionPresentClientTest, APresentFailureTellsTheCallerAndTheConnectorStillShowsIt) {
    // The server does answer, but the envelope carries an error code. This is a refusal by the API
    // rather than a lost transfer, and the success callback must stay silent for it.
    AnswerApi("Present/Receive", ApiTests::Envelope(106001, "プレゼントが見つかりません"));
    int succeeded = 0;
    int failed = 0;
    PresentReceiveApiConnector().Connect(
        PresentReceivePost(1, 90121), [&](auto) { ++succeeded; }, [&] { ++failed; });
    // Waits for the dialog itself, so the test also fails if having a failure callback were to
    // suppress it.
    PumpUntilDialogs(1);
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(modal->LastTitle(), Text(ApiTests::Key::HaveUpdateErrorTitle));
}

// The developer tools' debug answers, noting what was asked.
class RecordingPresentMock final : public IPresentListResponseMock {
public:
    // An empty record, but not a null one: the test counts an answer only when its pointer is set.
    std::shared_ptr<PresentListApiResponse> GetPresentListApiResponse(std::int32_t page) override {
        asked.push_back("list " + std::to_string(page));
        return std::make_shared<PresentListApiResponse>();
    }
    // Noted with a different word from the plain list, so the test can tell that the list type of
    // the post picks the method.
    std::shared_ptr<PresentListApiResponse> GetPresentListHistoryApiResponse(std::int32_t page) override {
        asked.push_back("history " + std::to_string(page));
        return std::make_shared<PresentListApiResponse>();
    }
    std::shared_ptr<PresentReceiveApiResponse> GetPresentReceiveApiResponse(std::int32_t page,
                                                                            const std::string& ids) override {
        asked.push_back("receive " + std::to_string(page) + " " + ids);
        return std::make_shared<PresentReceiveApiResponse>();
    }
    std::vector<std::string> asked;
};

// Has no behaviour of its own; it is there because a coroutine needs a component to run on.
class MockHost final : public Engine::Component {};

TEST_F(MissionPresentClientTest, TheDebugAnswersComeAfterAFifthOfASecondWithoutARequest) {
    auto mock = std::make_shared<RecordingPresentMock>();
    Engine::Handle<MockHost> host = Engine::GameObject::Create("PresentMockHost")->AddComponent<MockHost>();
    int answers = 0;
    {
        // The bodies may be gone before the answers come.
        const PresentListPost notReceived(1, PresentListPost::eListType::NotReceived);
        // Declared in this inner block so that it is destroyed before any frame runs. ConnectMock
        // must keep what it needs, such as page 3, by value; a reference held across the wait
        // would dangle.
        const PresentListPost history(3, PresentListPost::eListType::History);
        PresentReceivePost receive(2, 12);
        receive.AddId(15);
        PresentListApiConnector list;
        host->StartCoroutine(list.ConnectMock(
            notReceived, [&](auto answer) { answers += answer ? 1 : 0; }, mock));
        host->StartCoroutine(list.ConnectMock(
            history, [&](auto answer) { answers += answer ? 1 : 0; }, mock));
        // The empty callback is the case under test: the mock is not asked at all, so "history 3"
        // appears once in the list below although two history coroutines were started.
        host->StartCoroutine(list.ConnectMock(history, {}, mock));
        host->StartCoroutine(PresentReceiveApiConnector().ConnectMock(
            receive, [&](auto answer) { answers += answer ? 1 : 0; }, mock));
    }
    // Half of the wait has passed, so nothing may have been asked yet.
    Frame(0.1);
    EXPECT_TRUE(mock->asked.empty());
    // Brings the total to 0.25 seconds, just past the 0.2 second wait, so every coroutine comes
    // due in this one frame and asks in the order it was started.
    Frame(0.15);
    EXPECT_EQ(mock->asked, (std::vector<std::string>{"list 1", "history 3", "receive 2 12,15"}))
        << "nothing is asked without a callback";
    // Three of the four coroutines had a callback, and each got a record that is not null.
    EXPECT_EQ(answers, 3);
    EXPECT_TRUE(ApiRequests().empty());
}

} // namespace
} // namespace ClientsATests
