// The connector's queue and success path against a real loopback server: the
// wire form of requests, one request at a time in order, the success steps in
// their order, duplicates, the loading screen, clearing, and what the log shows.

#include "tests/src/Api/Connector/ConnectorFixture.h"

#include "src/Api/Connector/APIError.h"
#include "src/Api/Request/ApiConnection.h"
#include "src/App/Time/ServerTime.h"
#include "src/Data/User/Account/StaminaRecovery.h"

#include "engine/crypto/Md5.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

namespace ApiTests {
namespace {

using Quarn::Api::ApiType;
using Quarn::Api::ConnectOne;
using Quarn::Api::ConnectType;
namespace Dropped = Quarn::Api::DroppedRequestCode;

// The header lines of a raw request, in order.
std::vector<std::string> HeaderLines(const std::string& raw) {
    // The request line comes out as element 0, so a header's index in this list is at least 1.
    std::vector<std::string> lines;
    // Cuts at the blank line that ends the head. Without one, find gives npos and the whole text
    // is read as lines.
    std::istringstream in(raw.substr(0, raw.find("\r\n\r\n")));
    std::string line;
    while (std::getline(in, line)) {
        // getline splits at the line feed and leaves the carriage return on the line, which would
        // spoil the exact comparisons the test makes.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The peer keeps the raw bytes of what it receives, so the test can compare the order and spelling
// of headers as well as their values. Having the player choose a resend gives a second copy of the
// same request to compare with the first.
TEST_F(ConnectorTest, RequestsCarryTheIdentityHeadersAndEncodedFieldsAsSent) {
    TestSupport::RawHttpPeer peer;
    Outcome post;
    Outcome get;
    GlobalData::Get().localUserData.master_version = 31;
    GlobalData::Get().localUserData.assetbundle_version = 7;
    // The first value holds the characters that separate form fields, and the second is one
    // character of three UTF-8 bytes. Unescaped, the ampersand would start a new field and the
    // equals sign would split the value.
    connector->WWW(peer.Url("/v1/Profile/Update"), FormFields{{"Name", "a&b=c d"}, {"Comment", "\xE6\x97\xA5"}},
                   JsonResponseBase::Parse, post.OnSuccess(), post.OnFailed());
    // Queued behind a request that does not succeed, so it shows two things: that the head blocks
    // the queue through a resend, and that a waiting requester is told when the queue is cleared.
    connector->WWW(peer.Url("/v1/Friend/Search"), FormFields{{"FriendId", "12&x=1#y"}}, JsonResponseBase::Parse,
                   get.OnSuccess(), get.OnFailed(), true, ApiType::Get);
    PumpUntil([&] { return peer.Requests().size() >= 1; }, "the first request");
    // The peer's "ok" is not an answer: the request fails and waits for the player.
    PumpUntilDialogs(1);
    modal->AnswerLast(true); // resend...
    // A second dialog means the resent request has failed too, so both copies have reached the
    // peer by now.
    PumpUntilDialogs(2);
    ASSERT_EQ(peer.Requests().size(), 2u) << "the second request waits behind the first";

    const std::string raw = peer.Requests()[0];
    EXPECT_EQ(raw.substr(0, raw.find("\r\n")), "POST /v1/Profile/Update HTTP/1.1");
    const std::vector<std::string> lines = HeaderLines(raw);
    // Read after two sends, yet expected in the first request: a failed attempt does not renew the
    // nonce.
    const std::string nonce = connector->Nonce();
    const std::vector<std::string> identity = {"User-id: 1001",
                                               "User-uuid: uuid-SECRET-of-the-device",
                                               "User-hash: hash-SECRET-of-the-uuid",
                                               "Device-type: 2",
                                               "App-version: " + GlobalData::Get().localUserData.app_version,
                                               "Master-version-sum: 31",
                                               "Assetbundle-version: 7",
                                               "Debug-key:",
                                               "nonce: " + nonce};
    // Zero is the index of the request line, so the strict comparison below holds for the first
    // header as well.
    std::size_t previous = 0;
    for (const std::string& header : identity) {
        // Each search starts from the top, so a header in the wrong place is still found and then
        // reported by the index check. The variant with a trailing space lets a header with an
        // empty value match whether or not a space follows its colon.
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& line) { return line == header || line == header + " "; });
        // Must stop the test here, because an index worked out from the end iterator would mean
        // nothing.
        ASSERT_NE(at, lines.end()) << header << "\n" << raw;
        const auto index = static_cast<std::size_t>(at - lines.begin());
        EXPECT_GT(index, previous) << header << " comes in its place";
        previous = index;
    }
    EXPECT_EQ(nonce.size(), 32u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Content-Type: application/x-www-form-urlencoded"), lines.end());
    // The offset of 4 skips the blank-line marker itself, leaving the body. A space is expected as
    // %20, not as a plus sign.
    EXPECT_EQ(raw.substr(raw.find("\r\n\r\n") + 4), "Name=a%26b%3Dc%20d&Comment=%E6%97%A5");
    EXPECT_EQ(raw, peer.Requests()[1]) << "a resend is the same request with the same nonce";

    // The player gives up: the queue is cleared and the GET is never sent.
    modal->AnswerLast(false);
    // No frame runs after the dialog is answered, so the waiting requester must have been told
    // inside that call.
    EXPECT_TRUE(get.WasTold(Dropped::Cleared));
    EXPECT_EQ(connector->WaitingConnectionCount(), 0);
}

// Answer registers the same reply for GET and POST, so a wrong method would still succeed. That is
// why the method and the raw target are checked on the recorded requests.
TEST_F(ConnectorTest, AGetWritesItsFieldsAsAnEncodedQuery) {
    Answer("/v1/Friend/Search", Envelope(0));
    Answer("/v1/Masterdata", Envelope(0));
    Outcome search;
    Outcome master;
    // With the type set to Get the fields move into the address. The value 12&x=1#y must stay one
    // field, so its separators become %26, %3D and %23; a bare # would otherwise begin a fragment.
    connector->WWW(Url("/v1/Friend/Search"), FormFields{{"FriendId", "12&x=1#y"}, {"Page", "2"}},
                   JsonResponseBase::Parse, search.OnSuccess(), search.OnFailed(), true, ApiType::Get);
    // A query already in the address goes out unchanged when there are no fields to add.
    connector->WWW(Url("/v1/Masterdata?Name=Units"), std::nullopt, JsonResponseBase::Parse, master.OnSuccess(),
                   master.OnFailed());
    PumpUntilIdle();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/v1/Friend/Search?FriendId=12%26x%3D1%23y&Page=2");
    EXPECT_EQ(requests[1].target, "/v1/Masterdata?Name=Units");
    EXPECT_EQ(search.succeeded, 1);
    EXPECT_EQ(master.succeeded, 1);
}

TEST_F(ConnectorTest, TheMethodFollowsTheRequestTypeAndTheFields) {
    struct Case {
        std::string path;
        std::optional<FormFields> fields;
        ApiType type;
        std::string method;
        std::string body;
    };
    // With type None the fields decide: missing or empty ones give a GET, and a single field is
    // enough for a POST. An explicit type wins over that, so /v1/d is a POST with an empty body
    // and /v1/e is a GET although it has a field.
    const std::vector<Case> cases = {
        {"/v1/a", FormFields{}, ApiType::None, "GET", ""},
        {"/v1/b", std::nullopt, ApiType::None, "GET", ""},
        {"/v1/c", FormFields{{"post", "empty"}}, ApiType::None, "POST", "post=empty"},
        {"/v1/d", std::nullopt, ApiType::Post, "POST", ""},
        {"/v1/e", FormFields{{"Page", "1"}}, ApiType::Get, "GET", ""},
    };
    // Sized once, before any callback is made. The callbacks capture the address of their Outcome,
    // so a vector that grew later would leave them pointing at freed memory.
    std::vector<Outcome> outcomes(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Answer(cases[i].path, Envelope(200));
        connector->WWW(Url(cases[i].path), cases[i].fields, JsonResponseBase::Parse, outcomes[i].OnSuccess(),
                       outcomes[i].OnFailed(), true, cases[i].type);
    }
    PumpUntilIdle();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), cases.size());
    // The same index serves cases, requests and outcomes because the queue sends in the order of
    // queuing.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(requests[i].path, cases[i].path);
        EXPECT_EQ(requests[i].method, cases[i].method) << cases[i].path;
        EXPECT_EQ(requests[i].body, cases[i].body) << cases[i].path;
        EXPECT_EQ(outcomes[i].succeeded, 1) << cases[i].path;
    }
}

// The server holds its answers so that the test can look at the queue while the head is in flight.
// Each callback then notes how many requests the server had received by that moment.
TEST_F(ConnectorTest, OneRequestAtATimeInTheOrderQueued) {
    std::vector<std::string> order;
    std::vector<std::size_t> seenByServerAtCallback;
    server.Hold();
    for (const char* name : {"A", "B", "C"}) {
        Answer(std::string("/v1/") + name, Envelope(0));
        // The name is captured by value because the loop variable is gone by the time the callback
        // runs. The two vectors are captured by reference and outlive the pumping below.
        connector->WWW(Url(std::string("/v1/") + name), std::nullopt, JsonResponseBase::Parse,
                       [&, name](const ResponsePointer&) {
                           order.push_back(name);
                           seenByServerAtCallback.push_back(server.Requests().size());
                       });
    }
    // The count includes the head as well as the requests behind it.
    EXPECT_EQ(connector->WaitingConnectionCount(), 3);
    PumpUntilReceived(1);
    // Gives the connector many frames in which it could send the second request too early; a check
    // straight after the first arrival would prove little.
    for (int frame = 0; frame < 200; ++frame) Frame();
    EXPECT_EQ(server.Requests().size(), 1u) << "only the head is on the wire";
    EXPECT_TRUE(connector->IsConnecting());
    server.Release();
    PumpUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    // Each callback ran before the next request was sent.
    EXPECT_EQ(seenByServerAtCallback, (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_FALSE(connector->IsConnecting());
}

// The callback, the ticker double and the mission double write to one shared event list, which
// makes their order comparable. Time and user data leave no event there, so the callback samples
// them itself.
TEST_F(ConnectorTest, TheSuccessStepsRunInOrderAndTheCallbackSeesTheirResults) {
    using Quarn::Domain::User::StaminaRecovery;
    // The table is a singleton that may hold a value from elsewhere. Starting from 0 makes the 3
    // seen later come from this answer.
    StaminaRecovery::Instance()->Reflection(0);
    Answer("/v1/Home",
           Envelope(200, "",
                    R"("ServerTime":"2030-01-02 03:04:05",)"
                    R"("UserUpdate":{"UpdateNames":["DayStaminaRecoveryCount"],)"
                    R"("User":{"DayStaminaRecoveryCount":3}},)"
                    R"("Telop":{"Maintenance":{"Message":"maintenance at 4"}},)"
                    R"("UserMissionUpdate":{"MissionProgress":[{"MissionName":"win","Goal":3,"Progress":1}]})"));
    Engine::DateTime clockAtCallback;
    // Neither the reset value 0 nor the answered 3, so a callback that did not run shows up as -1.
    std::int32_t tableAtCallback = -1;
    connector->WWW(Url("/v1/Home"), std::nullopt, JsonResponseBase::Parse, [&](const ResponsePointer&) {
        events.push_back("callback");
        clockAtCallback = App::ServerTime::Instance().ServerDateTime();
        tableAtCallback = StaminaRecovery::Instance()->Step();
    });
    PumpUntilIdle();
    // The user update and the server time are applied before the callback, while the ticker and
    // the missions follow after it.
    EXPECT_EQ(events, (EventLog{"callback", "telop", "mission"}));
    EXPECT_EQ(tableAtCallback, 3);
    EXPECT_EQ(clockAtCallback, Engine::DateTime(2030, 1, 2, 3, 4, 5));
    ASSERT_TRUE(neighbours->telop && neighbours->telop->Maintenance);
    EXPECT_EQ(neighbours->telop->Maintenance->Message, "maintenance at 4");
    ASSERT_EQ(missions->received.size(), 1u);
    EXPECT_EQ(missions->received[0].MissionProgress[0].MissionName, "win");
    EXPECT_FALSE(neighbours->loadingShowing);
}

// The second answer carries a mission part but no ticker, and the first the reverse. One mission
// update in total therefore also shows that an empty MissionNew list is still passed on, and that
// an answer without missions passes on nothing.
TEST_F(ConnectorTest, AnAnswerWithoutTickerKeepsTheEarlierTicker) {
    Answer("/v1/first", Envelope(0, "", R"("Telop":{"Maintenance":{"Message":"earlier"}})"));
    Answer("/v1/second", Envelope(0, "", R"("UserMissionUpdate":{"MissionNew":[]})"));
    Outcome first;
    Outcome second;
    Queue("/v1/first", first);
    Queue("/v1/second", second);
    PumpUntilIdle();
    ASSERT_TRUE(neighbours->telop && neighbours->telop->Maintenance);
    EXPECT_EQ(neighbours->telop->Maintenance->Message, "earlier");
    EXPECT_EQ(missions->received.size(), 1u);
}

// A refusal shows in two ways: the call returns false at once, and the failure function gets the
// Duplicate code a frame later. Requesters can therefore rely on not being called back from within
// their own call.
TEST_F(ConnectorTest, ADuplicateAddressIsDroppedAndItsRequesterTold) {
    Answer("/v1/Home", Envelope(0));
    Outcome first;
    Outcome duplicate;
    EXPECT_TRUE(Queue("/v1/Home", first));
    EXPECT_FALSE(Queue("/v1/Home", duplicate));
    EXPECT_EQ(connector->WaitingConnectionCount(), 1);
    EXPECT_TRUE(duplicate.failed.empty()) << "told in the next frame, not inside the call";
    PumpUntilIdle();
    EXPECT_EQ(first.succeeded, 1);
    EXPECT_EQ(duplicate.succeeded, 0);
    ASSERT_EQ(duplicate.failed.size(), 1u);
    EXPECT_EQ(duplicate.failed[0].first, Dropped::Duplicate);
    // The refused request did not reach the server, so later counts start from 1.
    EXPECT_EQ(server.Requests().size(), 1u);

    // A record that allows multiple registration is sent anyway, after the first.
    Outcome again;
    Outcome multiple;
    Queue("/v1/Home", again);
    // Built by hand because the Queue helper has no way to set the multiple registration flag. The
    // record is complete before it is handed over.
    auto record = std::make_shared<ConnectOne>();
    record->SetUrl(Url("/v1/Home"));
    record->SetConnectType(ConnectType::Get);
    record->SetIsMultiRegist(true);
    record->SetParser(JsonResponseBase::Parse);
    record->SetSucceeded(multiple.OnSuccess());
    EXPECT_TRUE(connector->WWW(record));
    PumpUntilIdle();
    EXPECT_EQ(again.succeeded, 1);
    EXPECT_EQ(multiple.succeeded, 1);
    // One from the first half, plus both requests for the same address from the second.
    EXPECT_EQ(server.Requests().size(), 3u);
}

// The head stays in the queue while its success callback runs, so its address is still taken at
// that point. A feature that wants to repeat a request must wait until its callback has returned.
TEST_F(ConnectorTest, ARequestForTheSameAddressFromInsideItsCallbackIsRefusedAndTold) {
    Answer("/v1/Masterdata", Envelope(0));
    Outcome resend;
    // Starts as true so that the expected false can only come from the call inside the callback.
    bool queuedFromCallback = true;
    connector->WWW(Url("/v1/Masterdata"), std::nullopt, JsonResponseBase::Parse,
                   [&](const ResponsePointer&) { queuedFromCallback = Queue("/v1/Masterdata", resend); });
    PumpUntilIdle();
    // The refused requester is told a frame after its call, and the pump may stop as soon as the
    // queue is empty.
    Frame();
    EXPECT_FALSE(queuedFromCallback);
    ASSERT_EQ(resend.failed.size(), 1u);
    EXPECT_EQ(resend.failed[0].first, Dropped::Duplicate);
    EXPECT_EQ(server.Requests().size(), 1u);
}

// A record of another kind than ConnectOne, whose address may change at any time.
class MovableRecord final : public Quarn::Api::IConnectOne {
public:
    explicit MovableRecord(std::string url) : url(std::move(url)) {}
    // Public and returned by reference from Url(), so a change made by the test is visible at once
    // to whoever asks a queued record for its address.
    std::string url;
    // Must stay declared above the two callbacks, which are initialised from it and keep its
    // address. For the same reason a record must not be copied or moved: the copy's callbacks
    // would report to the original's outcome.
    Outcome outcome;
    Quarn::ApiBase::Response::JsonResponseParser parser = JsonResponseBase::Parse;
    Quarn::Api::SucceededCallback succeeded = outcome.OnSuccess();
    Quarn::Api::FailedFunction failed = outcome.OnFailed();

    // Inside this class the method's name hides the enum of the same name, so the enum needs its
    // full qualification.
    Quarn::Api::ConnectType ConnectType() const override { return Quarn::Api::ConnectType::Get; }
    const std::string& Url() const override { return url; }
    const FormFields* Parameters() const override { return nullptr; }
    bool IsMultiRegist() const override { return false; }
    bool IsRetrySelect() const override { return false; }
    bool IsShowConnecting() const override { return true; }
    bool CheckMasterVersion() const override { return true; }
    const Quarn::ApiBase::Response::JsonResponseParser& Parser() const override { return parser; }
    const Quarn::Api::SucceededCallback& Succeeded() const override { return succeeded; }
    const Quarn::Api::FailedFunction& Failed() const override { return failed; }
    std::uint64_t MaxAnswerBytes() const override { return 0; }
};

// Addresses are changed after queuing to show that the duplicate check cannot rest on a set of
// addresses remembered from that time. This has to hold for ConnectOne and for other
// implementations of the interface.
TEST_F(ConnectorTest, ADuplicateIsJudgedByTheAddressesTheQueuedRecordsHaveNow) {
    for (const char* path : {"/v1/a", "/v1/b", "/v1/c", "/v1/d"}) Answer(path, Envelope(0));
    // The head, and a record whose address changes while it waits.
    Outcome head;
    Outcome moved;
    ASSERT_TRUE(Queue("/v1/a", head));
    auto record = std::make_shared<ConnectOne>();
    record->SetUrl(Url("/v1/b"));
    record->SetConnectType(ConnectType::Get);
    record->SetParser(JsonResponseBase::Parse);
    record->SetSucceeded(moved.OnSuccess());
    ASSERT_TRUE(connector->WWW(record));
    // The record was accepted as /v1/b. From here /v1/b is free again and /v1/c is taken, although
    // nothing was queued or removed.
    record->SetUrl(Url("/v1/c"));
    // Another kind of record, changed while queued as well.
    auto other = std::make_shared<MovableRecord>(Url("/v1/d"));
    ASSERT_TRUE(connector->WWW(other));
    other->url = Url("/v1/e");
    Answer("/v1/e", Envelope(0));

    struct Case {
        const char* path;
        bool queued;
    };
    // One outcome for each case below, allocated up front because the callbacks keep pointers to
    // the elements.
    std::vector<Outcome> outcomes(5);
    std::size_t index = 0;
    // The queue now stands at a, c, e. So b and d, the old addresses, are accepted and join the
    // end, while a, c and e are refused.
    for (const Case& c :
         {Case{"/v1/a", false}, Case{"/v1/b", true}, Case{"/v1/c", false}, Case{"/v1/d", true}, Case{"/v1/e", false}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Queue(c.path, outcomes[index++]), c.queued);
    }
    PumpUntilIdle();
    std::vector<std::string> sent;
    for (const auto& request : server.Requests()) sent.push_back(request.path);
    // The moved records keep the places they were queued in but are sent to their new addresses;
    // the two accepted requests follow.
    EXPECT_EQ(sent, (std::vector<std::string>{"/v1/a", "/v1/c", "/v1/e", "/v1/b", "/v1/d"}));
    EXPECT_EQ(moved.succeeded, 1);
    EXPECT_EQ(other->outcome.succeeded, 1);

    // Once answered and gone from the queue, the addresses are free again,
    // the changed ones under their new address.
    Outcome again;
    EXPECT_TRUE(Queue("/v1/c", again));
    // Both calls share one outcome, so the single success below also shows that the refused one
    // was not sent.
    EXPECT_FALSE(Queue("/v1/c", again));
    PumpUntilIdle();
    EXPECT_EQ(again.succeeded, 1);
}

// Waiting is measured in game time, which the test controls: 0.75 seconds is three quarter-second
// frames and stays below the limit, 1.5 is six and passes it. In the last case 3 seconds would be
// ample, but an object named WaitingBoard keeps the screen away.
TEST_F(ConnectorTest, TheLoadingScreenShowsAfterOneSecondOfWaiting) {
    struct Case {
        double answeredAfter;
        bool withWaitingBoard;
        bool shown;
    };
    for (const Case& c : {Case{0.75, false, false}, Case{1.5, false, true}, Case{3.0, true, false}}) {
        SCOPED_TRACE(c.answeredAfter);
        // The fixture lives through all three cases, so the count of an earlier case must not
        // carry over.
        neighbours->showCount = 0;
        Engine::Handle<Engine::GameObject> board;
        if (c.withWaitingBoard) board = Engine::GameObject::Create("WaitingBoard");
        Answer("/v1/slow", Envelope(0));
        Outcome outcome;
        // The server's list of requests also grows across the cases, so the arrival is awaited
        // relative to its present size.
        const std::size_t before = server.Requests().size();
        server.Hold();
        Queue("/v1/slow", outcome);
        // Pumping passes no game time, so the wait measured by the next step begins with the
        // request already at the server.
        PumpUntilReceived(before + 1);
        Step(c.answeredAfter);
        EXPECT_EQ(neighbours->loadingShowing, c.shown);
        server.Release();
        PumpUntilIdle();
        // The count remembers a screen that has since been hidden, which the loadingShowing flag
        // cannot.
        EXPECT_EQ(neighbours->showCount > 0, c.shown);
        EXPECT_FALSE(neighbours->shownWithIntroduction);
        EXPECT_FALSE(neighbours->loadingShowing) << "hidden once the queue is empty";
        EXPECT_EQ(outcome.succeeded, 1);
        // Removed, with a frame after it, so that the board does not outlast its case.
        if (board) Engine::Object::Destroy(board);
        Frame();
    }
}

// Holding the server puts the two requests in different states, one in flight and one not yet
// sent, and clearing has to deal with both.
TEST_F(ConnectorTest, ClearingDropsEveryRecordAndTellsItsRequester) {
    Answer("/v1/one", Envelope(0));
    Answer("/v1/two", Envelope(0));
    Outcome one;
    Outcome two;
    server.Hold();
    Queue("/v1/one", one);
    Queue("/v1/two", two);
    PumpUntilReceived(1);
    const std::string nonce = connector->Nonce();
    connector->ClearConnectAll(true);
    // From here to the release no frame runs: the state, the new nonce and both notices must be in
    // place when the call returns.
    EXPECT_FALSE(connector->IsConnecting());
    EXPECT_EQ(connector->WaitingConnectionCount(), 0);
    EXPECT_NE(connector->Nonce(), nonce);
    EXPECT_TRUE(one.WasTold(Dropped::Cleared));
    EXPECT_TRUE(two.WasTold(Dropped::Cleared));
    server.Release();
    // Leaves room for the released answer to arrive late and for the second request to be sent by
    // mistake.
    for (int frame = 0; frame < 500; ++frame) Frame();
    EXPECT_EQ(one.succeeded + two.succeeded, 0) << "the dropped request's answer is never processed";
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(ConnectorTest, ReConnectSendsTheHeadAgainWithTheSameNonce) {
    Answer("/v1/slow", Envelope(0));
    Outcome outcome;
    server.Hold();
    Queue("/v1/slow", outcome);
    PumpUntilReceived(1);
    // The first attempt is still held by the server, so this replaces a request in flight rather
    // than one that has failed.
    connector->ReConnect();
    PumpUntilReceived(2);
    server.Release();
    PumpUntilIdle();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("nonce"), requests[1].Header("nonce"));
    // The server received the request twice, but its requester hears of one success.
    EXPECT_EQ(outcome.succeeded, 1);
}

// The dialog alone changes nothing. Closing it is what leads to the title, clears the queue and
// tells the requester, all before the next frame.
TEST_F(ConnectorTest, ReturnToTitleShowsTheMismatchAndClearsEverything) {
    Answer("/v1/slow", Envelope(0));
    Outcome outcome;
    server.Hold();
    Queue("/v1/slow", outcome);
    PumpUntilReceived(1);
    Quarn::Api::APIError::ReturnToTitle();
    ASSERT_EQ(modal->Count(), 1u);
    EXPECT_EQ(modal->LastTitle(), Text(Key::DataMismatchTitle));
    EXPECT_EQ(modal->LastMessage(), Text(Key::DataMismatchMessage));
    EXPECT_EQ(connector->WaitingConnectionCount(), 1) << "nothing happens before the player closes it";
    modal->CloseLast();
    EXPECT_EQ(neighbours->toTitleCount, 1);
    EXPECT_EQ(connector->WaitingConnectionCount(), 0);
    EXPECT_TRUE(outcome.WasTold(Quarn::Api::DroppedRequestCode::Cleared));
    // Lets go of the held request so that the server is not still holding it when the fixture is
    // torn down.
    server.Release();
}

// Here the first request completes before the second is sent, so the two nonces must differ; the
// tests with a resend cover the opposite case, where the nonce stays.
TEST_F(ConnectorTest, TheNonceIsRenewedOnlyWhenARequestCompletes) {
    Answer("/v1/one", Envelope(0));
    Answer("/v1/two", Envelope(0));
    Outcome one;
    Outcome two;
    Queue("/v1/one", one);
    Queue("/v1/two", two);
    PumpUntilIdle();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("nonce").size(), 32u);
    EXPECT_NE(requests[0].Header("nonce"), requests[1].Header("nonce"));
    // Finding no character outside the set means the nonce is purely lower-case hexadecimal.
    EXPECT_EQ(requests[1].Header("nonce").find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(ConnectorTest, TheAccountRequestOfARecreatedUserSaysSo) {
    // Has to come before any address is looked up, because it installs the new base address and
    // clears the URL table built from the old one.
    TestSupport::LoopbackServer& api = UseSecureApiServer();
    Answer(api, "/v1/User", Envelope(0));
    Answer(api, "/v1/Home", Envelope(0));
    GlobalData::Get().takeOver.takeover_new_user = 1;
    Outcome user;
    Outcome home;
    // Both requests go out with the flag set, so the header's absence from the second shows that
    // it depends on the address and not on the flag alone.
    for (const auto kind : {UrlDefine::Kind::User, UrlDefine::Kind::Home}) {
        Outcome& outcome = kind == UrlDefine::Kind::User ? user : home;
        connector->WWW(UrlDefine::GetData(kind)->GetUrl(), std::nullopt, UrlDefine::GetData(kind)->GetParse(),
                       outcome.OnSuccess(), outcome.OnFailed());
    }
    PumpUntilIdle();
    EXPECT_EQ(user.succeeded, 1);
    EXPECT_EQ(home.succeeded, 1);
    const auto requests = api.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("Re-create"), "1");
    EXPECT_FALSE(requests[1].HasHeader("Re-create"));
}

// An exception from a feature's callback is logged but not treated as a failed request: there is
// no dialog, no retry is counted, and the next request still goes out.
TEST_F(ConnectorTest, ACallbackThatThrowsLeavesTheQueueGoing) {
    Answer("/v1/throws", Envelope(0));
    Answer("/v1/after", Envelope(0));
    Outcome after;
    connector->WWW(Url("/v1/throws"), std::nullopt, JsonResponseBase::Parse,
                   [](const ResponsePointer&) { throw std::runtime_error("feature bug"); });
    Queue("/v1/after", after);
    PumpUntilIdle();
    EXPECT_EQ(after.succeeded, 1);
    EXPECT_EQ(modal->Count(), 0u);
    EXPECT_EQ(connector->RetryCount(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "feature bug"));
}

// Every secret used here, including the uuid and hash set by the fixture, contains the same marker
// word, so one search over the log covers them all.
TEST_F(ConnectorTest, CredentialsNeverReachTheLog) {
    Answer("/v1/TakeOver/Check",
           Envelope(0, "",
                    R"("Result":{"UserId":5,"Password":"pw-SECRET-issued","Uuid":"uuid-SECRET-new",)"
                    R"("UidHash":"hash-SECRET-new"})"));
    // Ends in the middle of the password string, so it cannot be parsed. This brings the failure
    // path's logging under the same check.
    Answer("/v1/cut", R"({"Code":0,"Result":{"Password":"pw-SECRET-cut)");
    Outcome check;
    Outcome cut;
    Queue("/v1/TakeOver/Check", check, FormFields{{"UserId", "5"}, {"Password", "pw-SECRET-typed"}});
    Queue("/v1/cut", cut);
    PumpUntilDialogs(1); // the cut answer cannot be read
    EXPECT_EQ(check.succeeded, 1);
    // These two checks make sure that parameters and responses really are logged; otherwise the
    // search below could pass on an empty log. The user id stays readable while the password is
    // masked.
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "WWW Connect Set Parameter : \nUserId : 5\nPassword : ***"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "WWW Connect Response : "));
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find("SECRET"), std::string::npos) << entry.message;
    }
}

// The nonce is the digest of "<time>:<renewal>" followed by the salt, the
// renewal written in full even at its largest, and a salt of any length in
// full (the text is built on the stack up to 128 bytes).
TEST(ApiNonce, IsTheDigestOfTheTimeTheRenewalAndTheSalt) {
    using Quarn::Api::ApiNonce;
    // The time is written without needless decimals: 0.0 becomes 0, while 1.5 and 2.25 keep their
    // digits.
    EXPECT_EQ(ApiNonce::Create(0.0, 1, "salt"), Engine::Crypto::Md5Hex("0:1salt"));
    EXPECT_EQ(ApiNonce::Create(1.5, 42, ""), Engine::Crypto::Md5Hex("1.5:42"));
    // The largest value of an unsigned 64-bit number, with 20 digits.
    EXPECT_EQ(ApiNonce::Create(2.25, 18446744073709551615ull, "salt"),
              Engine::Crypto::Md5Hex("2.25:18446744073709551615salt"));
    // The text before the salt, 1.5:7, takes 5 bytes. The totals are therefore 128, 129, 130 and
    // 305 bytes: exactly at the stack limit, just past it, and far beyond it.
    for (const std::size_t saltLength : {123u, 124u, 125u, 300u}) {
        const std::string salt(saltLength, 's');
        EXPECT_EQ(ApiNonce::Create(1.5, 7, salt), Engine::Crypto::Md5Hex("1.5:7" + salt)) << saltLength;
    }
}

} // namespace
} // namespace ApiTests
