// The connector's failure handling against a real loopback server: time-outs,
// transport failures and unreadable answers, every error code of the server with
// its dialog and recovery, claims by the requester, the quit limit, and the
// version check that sends the client back to the title scene.

#include "tests/src/Api/Connector/ConnectorFixture.h"
#include "tests/src/Api/Connector/DroppingPeer.h"

#include "src/App/TakeOver/TakeOverController.h"

#include <deque>
#include <set>

namespace ApiTests {
namespace {

namespace Dropped = Quarn::Api::DroppedRequestCode;
using Quarn::Api::ConnectOne;
using Quarn::Api::ConnectType;

// The client raises these two itself, for an answer that is late and for one that is lost or
// unreadable. ServerCodes() therefore leaves them out.
constexpr int kTimeout = static_cast<int>(ErrorCode::TIMEOUT);
constexpr int kNetwork = static_cast<int>(ErrorCode::NETWORK);

// -- time-outs

TEST_F(ConnectorTest, ATimeOutWithoutChoiceKeepsWaitingForTheSameRequest) {
    Answer("/v1/slow", Envelope(0));
    Outcome outcome;
    // The server holds its answer until Release(), so the request stays in flight for as long as
    // the test needs.
    server.Hold();
    Queue("/v1/slow", outcome);
    PumpUntilReceived(1);
    // The limit is 60 seconds: 59.75 brings no notice, and the next 0.25 completes the minute and
    // does.
    Step(59.75);
    EXPECT_EQ(modal->Count(), 0u);
    Step(0.25);
    ASSERT_EQ(modal->Count(), 1u);
    EXPECT_EQ(modal->Last().kind, DialogKind::ErrorMessage);
    EXPECT_EQ(modal->LastTitle(), Text(Key::ConnectingTitle));
    EXPECT_EQ(modal->LastMessage(), Text(Key::ConnectingMessage));
    ASSERT_EQ(outcome.failed.size(), 1u);
    // The requester is told even though a dialog opens, once, with the address in the message.
    EXPECT_EQ(outcome.failed[0], std::make_pair(kTimeout, "WWW Connect TimeOut : " + Url("/v1/slow")));
    EXPECT_TRUE(connector->IsPause());
    EXPECT_FALSE(connector->IsConnecting());
    EXPECT_TRUE(neighbours->loadingShowing) << "the loading screen stays behind the notice";

    // While the notice is open nothing is counted; the answer waits for it.
    Step(120);
    EXPECT_EQ(modal->Count(), 1u);
    server.Release();
    // Gives the released answer ample frames to arrive. It must stay unhandled, because the
    // connector is paused until the notice is closed.
    for (int frame = 0; frame < 300; ++frame) Frame();
    EXPECT_EQ(outcome.succeeded, 0);
    modal->CloseLast();
    PumpUntilIdle();
    EXPECT_EQ(outcome.succeeded, 1);
    EXPECT_EQ(server.Requests().size(), 1u) << "the request was neither cancelled nor sent again";
    EXPECT_EQ(connector->RetryCount(), 0);
    EXPECT_FALSE(neighbours->loadingShowing);
}

TEST_F(ConnectorTest, ATimeOutWithChoiceResendsOrReturnsToTheTitle) {
    // Both choices run on one fixture, so requests and dialogs are counted from the start of each
    // round.
    for (const bool resend : {true, false}) {
        SCOPED_TRACE(resend);
        Answer("/v1/slow", Envelope(0));
        Outcome outcome;
        auto record = std::make_shared<ConnectOne>();
        record->SetUrl(Url("/v1/slow"));
        record->SetConnectType(ConnectType::Get);
        // This flag turns the time-out's plain notice into a question, whose answer decides
        // between sending again and giving up.
        record->SetIsRetrySelect(true);
        record->SetParser(JsonResponseBase::Parse);
        record->SetSucceeded(outcome.OnSuccess());
        record->SetFailed(outcome.OnFailed());
        const std::size_t before = server.Requests().size();
        const std::size_t dialogs = modal->Count();
        server.Hold();
        connector->WWW(record);
        PumpUntilReceived(before + 1);
        Step(60);
        ASSERT_EQ(modal->Count(), dialogs + 1);
        EXPECT_EQ(modal->Last().kind, DialogKind::ErrorYesNo);
        EXPECT_EQ(modal->LastTitle(), Text(Key::ConnectionFailedTitle));
        EXPECT_EQ(modal->LastMessage(), Text(Key::ConfirmRetryYesNoMessage));
        modal->AnswerLast(resend);
        if (resend) {
            // The second request has to reach the server while the first is still held, so there
            // are two of them before either is answered.
            PumpUntilReceived(before + 2);
            server.Release();
            PumpUntilIdle();
            const auto requests = server.Requests();
            ASSERT_EQ(requests.size(), before + 2);
            // Sending again repeats the nonce, so both requests carry the same one.
            EXPECT_EQ(requests[before].Header("nonce"), requests[before + 1].Header("nonce"));
            EXPECT_EQ(outcome.succeeded, 1) << "the first answer is dropped with its request";
        } else {
            // Giving up clears the dialogs and the queue and lifts the pause. The requester hears
            // that its request was dropped, so it is not left waiting.
            EXPECT_EQ(neighbours->toTitleCount, 1);
            EXPECT_EQ(modal->clearCount, 1);
            EXPECT_EQ(connector->WaitingConnectionCount(), 0);
            EXPECT_FALSE(connector->IsPause());
            EXPECT_TRUE(outcome.WasTold(Dropped::Cleared));
            server.Release();
            // The late answer arrives after the request was given up and must not reach the
            // success action.
            for (int frame = 0; frame < 300; ++frame) Frame();
            EXPECT_EQ(outcome.succeeded, 0);
        }
    }
}

TEST_F(ConnectorTest, AClaimedTimeOutKeepsTheRequestInFlight) {
    Answer("/v1/slow", Envelope(0));
    Outcome outcome;
    // A claim means that the requester deals with this code itself, so the connector opens no
    // dialog for it.
    outcome.claims = [](int code) { return code == kTimeout; };
    server.Hold();
    Queue("/v1/slow", outcome);
    PumpUntilReceived(1);
    Step(60);
    EXPECT_EQ(modal->Count(), 0u);
    EXPECT_TRUE(outcome.WasTold(kTimeout));
    // Unlike the unclaimed time-out, a claimed one hides the loading screen and does not pause.
    // The request stays in flight, and its answer is still delivered below.
    EXPECT_FALSE(neighbours->loadingShowing);
    EXPECT_FALSE(connector->IsPause());
    server.Release();
    PumpUntilIdle();
    EXPECT_EQ(outcome.succeeded, 1);
}

TEST_F(ConnectorTest, NoTimeOutWhileTheGameTimeStandsStill) {
    Answer("/v1/slow", Envelope(0));
    Outcome outcome;
    server.Hold();
    Queue("/v1/slow", outcome);
    PumpUntilReceived(1);
    Engine::Time::SetTimeScale(0.0f);
    // Ten times the limit passes in steps, but with a time scale of 0 none of it counts towards
    // the time-out.
    Step(600);
    EXPECT_EQ(modal->Count(), 0u);
    EXPECT_TRUE(outcome.failed.empty());
    // The scale is set through a static call, so it is put back to 1 for whatever runs next.
    Engine::Time::SetTimeScale(1.0f);
    server.Release();
    PumpUntilIdle();
    EXPECT_EQ(outcome.succeeded, 1);
}

// -- transport failures and answers that cannot be read

struct BrokenAnswer {
    // Used as the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    int status;
    std::string body;
};

// Runs one scenario over every broken answer, so an HTTP error, a body that is not JSON and an
// empty body are held to the same result.
class ConnectorBrokenAnswerTest : public ConnectorTest, public ::testing::WithParamInterface<BrokenAnswer> {};

TEST_P(ConnectorBrokenAnswerTest, OffersResendOrTitleAndKeepsTheQueue) {
    const BrokenAnswer& broken = GetParam();
    Answer("/v1/broken", broken.body, broken.status);
    Answer("/v1/behind", Envelope(0));
    Outcome head;
    Outcome behind;
    // The head is parsed as a Home answer, so each body has to fail in the parser of a real
    // request and not only in the base one.
    connector->WWW(Url("/v1/broken"), std::nullopt, UrlDefine::GetData(UrlDefine::Kind::Home)->GetParse(),
                   head.OnSuccess(), head.OnFailed());
    Queue("/v1/behind", behind);
    PumpUntilDialogs(1);
    EXPECT_EQ(modal->Last().kind, DialogKind::ErrorYesNo);
    EXPECT_EQ(modal->LastTitle(), Text(Key::ConnectionFailedTitle));
    EXPECT_EQ(modal->LastMessage(), Text(Key::ConfirmRetryYesNoMessage));
    ASSERT_EQ(head.failed.size(), 1u);
    EXPECT_EQ(head.failed[0].first, kNetwork);
    // The text depends on what broke, so only its presence is checked.
    EXPECT_FALSE(head.failed[0].second.empty());
    EXPECT_EQ(head.succeeded, 0);
    EXPECT_TRUE(connector->OnErrorFlag());
    EXPECT_TRUE(connector->IsPause());
    EXPECT_FALSE(connector->IsConnecting());
    // Counts the failed head and the one behind it. A server error code empties the queue instead,
    // as the error code test shows.
    EXPECT_EQ(connector->WaitingConnectionCount(), 2) << "the failed request keeps its place";
    EXPECT_EQ(connector->RetryCount(), 1);

    // Resend: the server answers properly this time.
    Answer("/v1/broken", Envelope(0));
    // Sends the kept head again. Both requests then succeed in turn, which also brings the retry
    // count from 1 back to 0.
    modal->AnswerLast(true);
    PumpUntilIdle();
    EXPECT_EQ(head.succeeded, 1);
    EXPECT_EQ(behind.succeeded, 1);
    EXPECT_EQ(connector->RetryCount(), 0);
    EXPECT_FALSE(connector->OnErrorFlag());
}

INSTANTIATE_TEST_SUITE_P(Answers, ConnectorBrokenAnswerTest,
                         ::testing::Values(BrokenAnswer{"ServerErrorWithoutBody", 500, ""},
                                           BrokenAnswer{"ServerErrorPage", 500, "<html>Internal Server Error</html>"},
                                           BrokenAnswer{"NotJson", 200, "<html>proxy login</html>"},
                                           BrokenAnswer{"CutShortJson", 200, R"({"Code":0,"Message":"par)"},
                                           BrokenAnswer{"WrongMemberForm", 200, R"({"Code":"zero"})"},
                                           BrokenAnswer{"EmptyBody", 200, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectorTest, LostConnectionsFailWithTheTransportsMessage) {
    // Two ways to lose a connection, both of which must end alike: a closed port and a peer of the
    // DroppingPeer type.
    TestSupport::ClosedPort closed;
    DroppingPeer dropping;
    for (const std::string& url :
         {"http://127.0.0.1:" + std::to_string(closed.Port()) + "/v1/Home", dropping.Url("/v1/Home")}) {
        SCOPED_TRACE(url);
        Outcome outcome;
        const std::size_t dialogs = modal->Count();
        connector->WWW(url, std::nullopt, JsonResponseBase::Parse, outcome.OnSuccess(), outcome.OnFailed());
        PumpUntilDialogs(dialogs + 1);
        ASSERT_EQ(outcome.failed.size(), 1u);
        EXPECT_EQ(outcome.failed[0].first, kNetwork);
        EXPECT_FALSE(outcome.failed[0].second.empty());
        // The log has to carry the same text that the requester was given.
        EXPECT_TRUE(log.Contains(Engine::LogType::Log, "WWW Connect Failed : " + outcome.failed[0].second));
        // No: the loading screen goes and the client returns to the title scene.
        const int toTitle = neighbours->toTitleCount;
        modal->AnswerLast(false);
        EXPECT_EQ(neighbours->toTitleCount, toTitle + 1);
        EXPECT_FALSE(neighbours->loadingShowing);
        // The empty queue and the reset count let the second address start like the first.
        EXPECT_EQ(connector->WaitingConnectionCount(), 0);
        EXPECT_EQ(connector->RetryCount(), 0);
        EXPECT_EQ(outcome.succeeded, 0);
    }
}

TEST_F(ConnectorTest, AClaimedTransportFailureHoldsTheHeadUntilItsTimeOut) {
    TestSupport::ClosedPort closed;
    Answer("/v1/behind", Envelope(0));
    Outcome head;
    Outcome behind;
    // Only the transport failure is claimed. The time-out that follows is not, so that one opens a
    // dialog.
    head.claims = [](int code) { return code == kNetwork; };
    connector->WWW("http://127.0.0.1:" + std::to_string(closed.Port()) + "/v1/Home", std::nullopt,
                   JsonResponseBase::Parse, head.OnSuccess(), head.OnFailed());
    Queue("/v1/behind", behind);
    PumpUntil([&] { return head.WasTold(kNetwork); }, "the failure");
    EXPECT_EQ(modal->Count(), 0u);
    EXPECT_FALSE(connector->IsPause());
    // A claimed failure neither removes the head nor sends it again, so the queue stands still
    // behind it for all these frames.
    for (int frame = 0; frame < 300; ++frame) Frame();
    EXPECT_TRUE(server.Requests().empty()) << "the request behind is not sent";
    // The head's time still runs although its request has already failed. After 60 seconds the
    // ordinary time-out notice opens.
    Step(60);
    EXPECT_TRUE(head.WasTold(kTimeout));
    ASSERT_EQ(modal->Count(), 1u);
    EXPECT_EQ(modal->LastTitle(), Text(Key::ConnectingTitle));
}

// -- error codes

enum class Recovery { NewUserOrQuit, Quit, Resume, ToHome, ToTitle, Maintenance };

// What the test expects of one error code. Title and message are functions, so the strings are
// fetched when they are compared; the message takes the code and the server's text because some
// dialogs show one of them and others neither.
struct CodeHandling {
    Recovery recovery;
    DialogKind dialog;
    std::function<std::string()> title;
    std::function<std::string(int code, const std::string& serverText)> message;
};

std::string Suggest() { return GameStrings::GetString(Key::SuggestAppsTryMessage); }

// States the expected handling apart from the connector, by groups of codes that share a dialog
// and a recovery. A code in none of the groups falls through to the last return.
CodeHandling HandlingOf(int code) {
    using E = ErrorCode;
    // Compares by number, since the code under test may be one that the enum does not have.
    auto is = [code](std::initializer_list<E> codes) {
        for (E c : codes) {
            if (static_cast<int>(c) == code) return true;
        }
        return false;
    };
    auto title = [](Key key) { return [key] { return GameStrings::GetString(key); }; };
    auto empty = [] { return std::string(); };
    auto server = [](int, const std::string& text) { return text; };
    const auto connectionError = title(Key::ConnectionErrorTitle);
    if (is({E::UUID_NOT_FOUND, E::USER_NOT_FOUND, E::USER_ID_MISMATCH})) {
        return {Recovery::NewUserOrQuit, DialogKind::ErrorYesNo, title(Key::UserNotFoundErrorTitle),
                [](int c, const std::string&) {
                    // The expected text is the format filled with 1001, then a line of its own
                    // that ends in the code.
                    return GameStrings::GetStringFormat(Key::UserNotFoundErrorMessageFormat, std::string("1001")) +
                           "\nエラーID = " + std::to_string(c);
                }};
    }
    if (is({E::USER_BAN})) return {Recovery::Quit, DialogKind::ErrorMessage, empty, server};
    if (is({E::DEVICE_NOT_FOUND})) return {Recovery::Resume, DialogKind::ErrorMessage, connectionError, server};
    if (is({E::COMMON, E::STORE_PURCHASE_LIMIT})) {
        return {Recovery::ToHome, DialogKind::ErrorMessage, connectionError, server};
    }
    if (is({E::COMMON_BACK_TITLE})) return {Recovery::ToTitle, DialogKind::ErrorMessage, connectionError, server};
    if (is({E::SERVER_MAINTENANCE, E::DB_MAINTENANCE})) {
        return {Recovery::Maintenance, DialogKind::Maintenance, empty, server};
    }
    if (is({E::USER_DATA_MISMATCH, E::DATA_NOT_FOUND, E::PARAM_ILLEGAL})) {
        return {Recovery::ToTitle, DialogKind::ErrorMessage, title(Key::HaveUpdateErrorTitle),
                [](int, const std::string&) { return GameStrings::GetString(Key::HaveUpdateErrorMessage); }};
    }
    if (is({E::RECEIPT_DEPLICATION, E::RECEIPT_VERIFY_FAIL, E::RECEIPT_BIT, E::RECEIPT_ILLEGAL_PAYLOAD,
            E::RECEIPT_ILLEGAL_PRODUCT_ID, E::RECEIPT_VELDE_FORM, E::STORE_PURCHASE_DAY_LIMIT, E::RECEIPT_FORM})) {
        return {Recovery::ToTitle, DialogKind::ErrorMessage, title(Key::ErrorDefaultTitle), server};
    }
    if (is({E::USER_TAKE_OVER})) {
        return {Recovery::NewUserOrQuit, DialogKind::ErrorYesNo, title(Key::AlreadyTakeoverErrorTitle),
                [](int, const std::string&) {
                    return GameStrings::GetStringFormat(Key::AlreadyTakeoverErrorMessageFormat, std::string("1001"));
                }};
    }
    if (is({E::FRIEND_FULL_TARGET_SEND_REQUEST})) {
        return {Recovery::Resume, DialogKind::ErrorMessage, title(Key::FriendLimitFailure), server};
    }
    // The default: resume after a message that adds the suggestion to the server's text. The
    // unlisted 999999 is expected here, as is any listed code without a group above.
    return {Recovery::Resume, DialogKind::ErrorMessage, connectionError,
            [](int, const std::string& text) { return text + Suggest(); }};
}

std::vector<int> ServerCodes() {
    std::vector<int> codes;
    // Going through the whole table means that a newly added code is tested at once. It is
    // expected to behave like the default until HandlingOf says otherwise.
    for (ErrorCode code : Quarn::Api::kAllErrorCodes) {
        if (code != ErrorCode::TIMEOUT && code != ErrorCode::NETWORK) codes.push_back(static_cast<int>(code));
    }
    codes.push_back(999999); // not in the table
    return codes;
}

// The parameter is a plain int rather than an ErrorCode, so that a number outside the enum can be
// tested too.
class ConnectorErrorCodeTest : public ConnectorTest, public ::testing::WithParamInterface<int> {};

TEST_P(ConnectorErrorCodeTest, OpensItsDialogAndRecoversAsTheCodeSays) {
    const int code = GetParam();
    const CodeHandling handling = HandlingOf(code);
    // A telop is set beforehand so that its removal can be seen; starting from an empty one, the
    // check below could not tell.
    neighbours->telop = Response::JsonResponseBaseTelopData{};
    Answer("/v1/failing", Envelope(code, "サーバーの説明"));
    Answer("/v1/behind", Envelope(0));
    Outcome head;
    Outcome behind;
    Queue("/v1/failing", head);
    Queue("/v1/behind", behind);
    PumpUntilDialogs(1);

    ASSERT_EQ(modal->Count(), 1u);
    EXPECT_EQ(modal->Last().kind, handling.dialog);
    EXPECT_EQ(modal->LastTitle(), handling.title());
    EXPECT_EQ(modal->LastMessage(), handling.message(code, "サーバーの説明"));
    ASSERT_EQ(head.failed.size(), 1u);
    // The requester gets the server's text with the suggestion for every code, even where the
    // dialog shows the text alone or another message.
    EXPECT_EQ(head.failed[0], std::make_pair(code, "サーバーの説明" + Suggest()));
    EXPECT_EQ(head.succeeded, 0);
    EXPECT_TRUE(behind.WasTold(Dropped::Cleared)) << "the requests behind are dropped";
    // The head leaves the queue as well. A transport failure would keep it in place to be sent
    // again.
    EXPECT_EQ(connector->WaitingConnectionCount(), 0);
    EXPECT_TRUE(connector->OnErrorFlag());
    EXPECT_EQ(connector->RetryCount(), 1);
    // Maintenance and a banned user leave the connector unpaused. For the other codes it stays
    // paused while the dialog is open.
    const bool leftRunning =
        handling.recovery == Recovery::Maintenance || code == static_cast<int>(ErrorCode::USER_BAN);
    EXPECT_EQ(connector->IsPause(), !leftRunning);
    // Only maintenance takes the telop down, with one close call; otherwise the preset one
    // remains.
    EXPECT_EQ(neighbours->telop.has_value(), handling.recovery != Recovery::Maintenance);
    EXPECT_EQ(neighbours->closeTelopCount, handling.recovery == Recovery::Maintenance ? 1 : 0);

    switch (handling.recovery) {
    case Recovery::NewUserOrQuit: {
        modal->AnswerLast(true);
        // The answer gets a few frames to take effect before the take-over state is read.
        for (int frame = 0; frame < 5; ++frame) Frame();
        EXPECT_EQ(GlobalData::Get().takeOver.takeover_new_user, 1);
        EXPECT_TRUE(GlobalData::Get().takeOver.IsTakeOverNewUser());
        EXPECT_EQ(neighbours->quitCount, 0);
        break;
    }
    case Recovery::Quit:
        modal->CloseLast();
        EXPECT_EQ(neighbours->quitCount, 1);
        break;
    // Closing the dialog only lifts the pause; no scene is loaded.
    case Recovery::Resume:
        modal->CloseLast();
        EXPECT_FALSE(connector->IsPause());
        EXPECT_TRUE(neighbours->loadedScenes.empty());
        EXPECT_EQ(neighbours->toTitleCount, 0);
        break;
    // Going home loads the home scene, clears the dialogs once and starts the failure count
    // afresh.
    case Recovery::ToHome:
        modal->CloseLast();
        EXPECT_EQ(neighbours->loadedScenes, std::vector<int>{Quarn::Api::IAPIConnectorNeighbours::HomeScene});
        EXPECT_EQ(modal->clearCount, 1);
        EXPECT_EQ(connector->RetryCount(), 0);
        break;
    case Recovery::ToTitle:
        modal->CloseLast();
        EXPECT_EQ(neighbours->toTitleCount, 1);
        EXPECT_EQ(modal->clearCount, 1);
        EXPECT_EQ(connector->RetryCount(), 0);
        break;
    // Maintenance loads the title scene through LoadLevel, where the other returns to the title
    // use ToTitle, so it is checked in loadedScenes.
    case Recovery::Maintenance:
        modal->CloseLast();
        EXPECT_EQ(neighbours->loadedScenes, std::vector<int>{Quarn::Api::IAPIConnectorNeighbours::TitleScene});
        EXPECT_EQ(modal->clearCount, 1);
        break;
    }
    // Nothing queued behind the failure is ever sent.
    for (int frame = 0; frame < 100; ++frame) Frame();
    // After the recovery as well, the failing request is the only one the server has seen.
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(behind.succeeded, 0);
}

INSTANTIATE_TEST_SUITE_P(ServerCodes, ConnectorErrorCodeTest, ::testing::ValuesIn(ServerCodes()),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(ConnectorTest, AClaimedErrorCodeOpensNoDialogButStillDropsTheQueue) {
    Answer("/v1/friend", Envelope(static_cast<int>(ErrorCode::FRIEND_REQUEST_FULL_ME), "full"));
    Answer("/v1/behind", Envelope(0));
    Answer("/v1/later", Envelope(0));
    Outcome head;
    Outcome behind;
    // Claims this one code only; any other would still open its dialog.
    head.claims = [](int code) { return code == static_cast<int>(ErrorCode::FRIEND_REQUEST_FULL_ME); };
    Queue("/v1/friend", head);
    Queue("/v1/behind", behind);
    // No dialog will open, so the test waits for the requester to be told.
    PumpUntil([&] { return !head.failed.empty(); }, "the claim");
    EXPECT_EQ(head.failed[0].second, "full" + Suggest());
    EXPECT_EQ(modal->Count(), 0u);
    EXPECT_FALSE(connector->IsPause());
    // A claim covers only the dialog. The requests behind are dropped all the same, whereas a
    // claimed transport failure keeps them waiting.
    EXPECT_TRUE(behind.WasTold(Dropped::Cleared));
    // Queued after the failure with nothing closed or cleared in between, which shows that the
    // connector was left running.
    Outcome later;
    Queue("/v1/later", later);
    PumpUntilIdle();
    EXPECT_EQ(later.succeeded, 1) << "the queue runs on";
}

TEST_F(ConnectorTest, TheSixthFailureInARowQuitsAndASuccessResetsTheCount) {
    TestSupport::ClosedPort closed;
    const std::string lost = "http://127.0.0.1:" + std::to_string(closed.Port()) + "/v1/lost";
    Answer("/v1/failing", Envelope(static_cast<int>(ErrorCode::BATTLE_CANT_START), "no"));
    Answer("/v1/fine", Envelope(0));

    // A deque keeps references to its elements valid as it grows at the end; a vector could move
    // them and leave the callbacks pointing at freed memory.
    std::deque<Outcome> outcomes; // the records' callbacks point here
    // Even rounds fail with a server error code, odd ones with a lost connection, so both kinds
    // have to count towards the same limit.
    auto fail = [&](int round) {
        Outcome& outcome = outcomes.emplace_back();
        if (round % 2 == 0) {
            Queue("/v1/failing", outcome);
        } else {
            connector->WWW(lost, std::nullopt, JsonResponseBase::Parse, outcome.OnSuccess(), outcome.OnFailed());
        }
        // The target is worked out before any frame is pumped, so this waits for exactly one
        // further dialog.
        PumpUntilDialogs(modal->Count() + 1);
    };
    // Neither way of recovering may touch the count. Answering No to a lost connection would reset
    // it to 0, so the odd rounds drop the request with ClearConnectAll(false) instead.
    auto recover = [&](int round) {
        if (round % 2 == 0) {
            modal->CloseLast(); // resume
        } else {
            connector->ClearConnectAll(false); // a feature drops the lost request, keeping the count
        }
    };
    // Rounds 0 to 4 are three error codes and two lost connections, five failures in all, and each
    // still opens its usual dialog.
    for (int round = 0; round < 5; ++round) {
        fail(round);
        EXPECT_NE(modal->LastMessage(), Text(Key::ConnectionUnstableErrorRetryMessage)) << round;
        recover(round);
    }
    EXPECT_EQ(connector->RetryCount(), 5);
    Outcome fine;
    // A single success brings the count from 5 to 0, so the next five failures are again below the
    // limit.
    Queue("/v1/fine", fine);
    PumpUntilIdle();
    EXPECT_EQ(connector->RetryCount(), 0);

    for (int round = 0; round < 5; ++round) {
        fail(round);
        recover(round);
    }
    // The sixth in a row is a lost connection, which would normally ask whether to send again. At
    // the limit the message without a choice replaces that question.
    fail(5);
    EXPECT_EQ(modal->Last().kind, DialogKind::ErrorMessage);
    EXPECT_EQ(modal->LastTitle(), "");
    EXPECT_EQ(modal->LastMessage(), Text(Key::ConnectionUnstableErrorRetryMessage));
    EXPECT_EQ(neighbours->quitCount, 0);
    // The client quits only when the player closes the message, not when it opens.
    modal->CloseLast();
    EXPECT_EQ(neighbours->quitCount, 1);
}

// -- the version check

TEST_F(ConnectorTest, ChangedDataSendsTheClientBackToTheTitle) {
    // One answer with its versions against the local ones. `updates` tells whether the client is
    // sent back, the two flags which data is to be downloaded again, and storyVersion what is
    // passed on, empty where nothing is.
    struct Case {
        const char* name;
        bool tutorialEnded;
        bool checkMasterVersion;
        int localMaster, localAsset;
        int serverMaster, serverAsset;
        bool updates;
        bool masterFlag, assetFlag;
        std::optional<int> storyVersion;
    };
    // A version counts as changed only if both sides know one: a server value of 0 or a local
    // value of 0 brings no update. Master 5 against 6 with assets 3 against 3 sets only the master
    // flag. During the tutorial, or when the request is not checked, even the story version is
    // ignored.
    for (const Case& c : {
             Case{"MasterChanged", true, true, 5, 3, 6, 3, true, true, false, 9},
             Case{"AssetChanged", true, true, 5, 3, 5, 4, true, false, true, 9},
             Case{"ServerTellsNoVersion", true, true, 5, 3, 0, 0, false, false, false, 9},
             Case{"NoLocalVersionYet", true, true, 0, 0, 6, 4, false, false, false, 9},
             Case{"DuringTheTutorial", false, true, 5, 3, 6, 4, false, false, false, std::nullopt},
             Case{"NotChecked", true, false, 5, 3, 6, 4, false, false, false, std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        // A reference to the global user data, so the checks below read what the connector wrote.
        // The data outlives the row, which is why versions and flags are all set again here.
        LocalUserDataController& local = GlobalData::Get().localUserData;
        local.master_version = c.localMaster;
        local.assetbundle_version = c.localAsset;
        local.need_redownload_master = false;
        local.need_redownload_assetbundle = false;
        tutorial->ended = c.tutorialEnded;
        // Emptied so that a row expecting no story version does not see the one from the row
        // before.
        neighbours->adventureVersion.reset();
        const std::size_t dialogs = modal->Count();
        const int toTitle = neighbours->toTitleCount;
        const std::size_t sent = server.Requests().size();
        Answer("/v1/answer", Envelope(0, "",
                                      "\"MasterVersionSum\":" + std::to_string(c.serverMaster) +
                                          ",\"AssetBundleVersion\":" + std::to_string(c.serverAsset) +
                                          ",\"AdvAssetBundleVersion\":9"));
        Answer("/v1/behind", Envelope(0));
        Outcome head;
        Outcome behind;
        Queue("/v1/answer", head, std::nullopt, c.checkMasterVersion);
        // Must stay unchecked: its answer names no story version, which would set the version to 0
        // and hide the 9 from the head.
        Queue("/v1/behind", behind, std::nullopt, /*checkMasterVersion=*/false);
        if (c.updates) {
            PumpUntilDialogs(dialogs + 1);
            // Further frames with the dialog open, during which the dropped request must not go
            // out.
            for (int frame = 0; frame < 100; ++frame) Frame();
            EXPECT_EQ(modal->LastTitle(), Text(Key::UpdateDataTitle));
            EXPECT_EQ(modal->LastMessage(), Text(Key::UpdateDataMessage));
            EXPECT_EQ(head.succeeded, 0);
            // The answer's own code was 0, yet the requester sees a failure: the return to the
            // title code with an empty message, and no success.
            EXPECT_EQ(head.failed,
                      (std::vector<std::pair<int, std::string>>{{static_cast<int>(ErrorCode::COMMON_BACK_TITLE), ""}}));
            EXPECT_TRUE(behind.WasTold(Dropped::Cleared));
            EXPECT_EQ(server.Requests().size(), sent + 1) << "nothing queued behind is sent";
            // Only the version that changed is taken over. In "MasterChanged" the master version
            // becomes 6 while the asset version stays 3.
            EXPECT_EQ(local.master_version, c.masterFlag ? c.serverMaster : c.localMaster);
            EXPECT_EQ(local.assetbundle_version, c.assetFlag ? c.serverAsset : c.localAsset);
            modal->CloseLast();
            EXPECT_EQ(neighbours->toTitleCount, toTitle + 1);
        } else {
            PumpUntilIdle();
            EXPECT_EQ(modal->Count(), dialogs);
            EXPECT_EQ(head.succeeded, 1);
            EXPECT_EQ(behind.succeeded, 1);
        }
        // Checked for every row, so an answer that brings no update must also leave both flags
        // down.
        EXPECT_EQ(local.need_redownload_master, c.masterFlag);
        EXPECT_EQ(local.need_redownload_assetbundle, c.assetFlag);
        // The story version is passed on even when the answer sends the client back, as both
        // updating rows expect 9.
        EXPECT_EQ(neighbours->adventureVersion, c.storyVersion);
    }
}

TEST_F(ConnectorTest, AfterTheTutorialAnAnswerWithoutStoryVersionSetsItToZero) {
    Answer("/v1/answer", Envelope(0));
    Outcome outcome;
    Queue("/v1/answer", outcome);
    PumpUntilIdle();
    // The tutorial double counts as ended by default, so the version is applied. The answer names
    // none and 0 is set, which differs from never being told.
    EXPECT_EQ(neighbours->adventureVersion, 0);
}

} // namespace
} // namespace ApiTests
