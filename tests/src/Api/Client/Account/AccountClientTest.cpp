// The account clients against the loopback API server: what each one sends,
// what it does with the answer before and after its requester's callback, the
// take-over bookkeeping and its claim of error codes.

#include "tests/src/Api/Client/Account/ClientFixture.h"

#include "src/Api/Client/Account/DebugApiConnector.h"
#include "src/Api/Client/Account/HomeApiConnector.h"
#include "src/Api/Client/Account/LoginApiConnector.h"
#include "src/Api/Client/Account/TakeOverApi.h"
#include "src/Api/Client/Account/UserApi.h"
#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/Api/Connector/ErrorCode.h"
#include "src/Api/Response/Account/UserApiResponse.h"
#include "src/App/Text/GameStrings.h"
#include "src/Common/Modal/ModalErrorMessage.h"
#include "src/Common/Modal/ModalMessage.h"
#include "src/Data/User/LoginData.h"
#include "src/Data/User/Wallet/UnitPieceList.h"
#include "src/Data/UserModel/User.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace AccountTests {
namespace {

using Key = GameStrings::Key;
using Quarn::Api::ResponsePointer;
namespace Response = Quarn::Api::Response;

// Each value differs from what the fixture sets up: id 2002 against 1001, another uuid and hash,
// version 12 against 0. A field that was not stored therefore shows. The password is a marker text
// to search the log for.
constexpr const char* kUserAnswer =
    R"({"Code":0,"Message":"","ServerTime":"2024-05-01 12:00:00","MasterVersionSum":0,"AssetBundleVersion":12,)"
    R"("AdvAssetBundleVersion":5,"Result":{"User":{"UserId":"2002","Uuid":"uuid-from-server","UidHash":"hash-from-server",)"
    R"("Password":"not-kept","FakeTime":"","CreatedAt":"2023-04-01 09:30:00"}}})";

constexpr const char* kLoginAnswer =
    R"({"Code":0,"Result":{"LoginBonus":[{"LoginBonusId":7,"LoginBonusName":"Spring","Priority":3,)"
    R"("StartDate":"2024-04-01 00:00:00","EndDate":"2024-04-30 23:59:59","BackGroundId":2,"Rewards":[)"
    R"({"LoginBonusId":7,"SequenceNum":1,"ItemType":3,"ItemId":0,"Amount":100,"IsRewarded":true,)"
    R"("VoiceFileName":"vo_login_01","PosX":-200,"PosY":40,"Scale":120,"IsDisplayAmountText":true}]}]}})";

constexpr const char* kHomeAnswer =
    R"({"Code":0,"Result":{"HomeSettings":[{"BackGroundImage":"home_bg_3","StartDate":"2024-01-01","EndDate":"2024-12-31"}],)"
    R"("HomeBannerSettings":[{"Id":1,"HomeBannerId":11,"Priority":2,"Type":"scene","Image":"banner_11",)"
    R"("Link":"Gacha","StartDate":"2024-01-01","EndDate":"2024-12-31"}],)"
    R"("Badge":{"Present":4,"Mission":true,"Chara":false,"Gacha":true}}})";

// An empty component whose one job is to own the coroutines, since StartCoroutine is called on a
// component.
class Host final : public Engine::Component {};

// Counts the returning-user event and ignores the rest, so a test can tell whether the login sent
// it and whether it had already been sent when the callback ran.
class RecordingAnalytics final : public IAnalyticsLogsSender {
public:
    void ClearStage(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void FirstClear(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void ResetStageChallengeCount(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void HealStamina(std::int32_t) override {}
    void UnitRankUp(std::int32_t, std::int32_t) override {}
    void UnitRarityUp(std::int32_t, std::int32_t) override {}
    void NewGetUnit(std::int32_t) override {}
    void FavoriteUnit(std::int32_t) override {}
    void Gacha(std::int32_t, std::int32_t) override {}
    void ExchangeShop(std::int32_t, std::int32_t, std::uint64_t) override {}
    void ComebackUser() override { ++comebackUsers; }
    void PlayerLevelUp(std::int32_t) override {}
    void LoseStage(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void RetireStage(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void BoxGacha(std::int32_t, std::int32_t) override {}
    void ResetShopLineup(std::int32_t, std::int32_t) override {}
    void CompleteTutorials() override {}
    void ChangeScene(std::string_view) override {}
    void Purchase(std::string_view, double) override {}
    // Runs on through a test, so after several logins it holds the total. SetUp makes a new
    // recorder for each test.
    int comebackUsers = 0;
};

class AccountClientsTest : public ClientTest {
protected:
    // The base goes first because it builds the runtime in which the host object is created. The
    // login data is a singleton that outlives a test, so a bonus list kept by an earlier one is
    // dropped here.
    void SetUp() override {
        ClientTest::SetUp();
        analytics = std::make_shared<RecordingAnalytics>();
        AnalyticsLogsSender::SetSender(analytics);
        host = Engine::GameObject::Create("Scene")->AddComponent<Host>();
        Quarn::Domain::User::LoginData::Instance().ResponseDataList.reset();
    }
    // The sender is global, so this test's recorder is taken out before the base ends the runtime.
    void TearDown() override {
        AnalyticsLogsSender::SetSender(nullptr);
        ClientTest::TearDown();
    }

    Engine::Coroutine Start(Engine::Routine routine) { return host->StartCoroutine(std::move(routine)); }
    // Steps frames without game time, so it suits routines that wait for the server rather than
    // for the clock. Giving up records a failure but does not leave the calling test, which goes
    // on to its next line.
    void PumpUntilDone(const Engine::Coroutine& routine) {
        PumpUntil([&] { return routine.IsDone(); }, "the routine to end");
    }
    // Looks at the total number of dialogs, so it returns at once if one was counted earlier. It
    // fits a test's first dialog; later ones need a count taken beforehand.
    void PumpUntilDialog() {
        PumpUntil([this] { return modal->Count() >= 1; }, "a dialog");
    }

    std::shared_ptr<RecordingAnalytics> analytics;
    Engine::Handle<Host> host;
};

// Runs each client once and compares what reached the server, in order. The answers are set up
// first because a client may send a second request from the first one's answer: a successful
// take-over check leads to the run without further help from the test.
TEST_F(AccountClientsTest, EachRequestGoesOutWithItsMethodPathAndFields) {
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<std::tuple<std::string, std::string, std::string>> expected; // method, target, body
    };
    Answer("/v1/User", kUserAnswer);
    Answer("/v1/Login", kLoginAnswer);
    Answer("/v1/Home", kHomeAnswer);
    Answer("/v1/TakeOver", R"({"Code":0,"Result":{"Password":"p-123"}})");
    Answer("/v1/TakeOver/Check", R"({"Code":0,"Result":{"UserId":3003}})");
    // Names the id and uuid the fixture gave the device, which differ from the 2002 that the
    // account case has stored by then.
    Answer("/v1/TakeOver/Run", R"({"Code":0,"Result":{"UserId":1001,"Uuid":"uuid-of-the-device","UidHash":"h"}})");
    Answer("/v1/Debug/ApiList", R"({"Code":0,"Result":{"ApiList":[{"URL":"User/AddCoin","Title":"Add coins",)"
                                R"("PostKeyList":["Amount","Note"]}]}})");
    Answer("/v1/Debug/User/AddCoin", R"({"Code":0})");
    // The take-over bodies also pin the encoding: in "pass word&1" the space becomes %20 and the
    // ampersand %26, so the password stays one field instead of splitting the form at the
    // ampersand.
    const std::vector<Case> cases = {
        {"account", [] { Quarn::Api::UserApi().Connect(); }, {{"GET", "/v1/User", ""}}},
        {"login", [this] { Start(Quarn::Api::Connector::LoginApiConnector().Connect()); }, {{"POST", "/v1/Login", ""}}},
        {"home", [this] { Start(Quarn::Api::Connector::HomeApiConnector().Connect()); }, {{"GET", "/v1/Home", ""}}},
        {"take-over password",
         [] { Quarn::Api::Connector::TakeOverApi().RequestPassword(); },
         {{"POST", "/v1/TakeOver", ""}}},
        {"take-over check, then run",
         [] { Quarn::Api::Connector::TakeOverApi().RequestCheck("3003", "pass word&1"); },
         {{"POST", "/v1/TakeOver/Check", "UserId=3003&Password=pass%20word%261"},
          {"POST", "/v1/TakeOver/Run", "UserId=3003&Password=pass%20word%261"}}},
#if QUARN_DEVELOPMENT_BUILD
        {"debug list",
         [] { Quarn::Api::Connector::DebugApiConnector().RequestList(); },
         {{"GET", "/v1/Debug/ApiList", ""}}},
        {"debug call",
         [] {
             // The key list decides the body. Amount is listed and given, so it goes out as 100;
             // Note is listed but not given, so it goes out empty; Other is given but not listed,
             // so it is dropped.
             Response::DebugApiResponseData api{"User/AddCoin", "Add coins", {"Amount", "Note"}};
             Quarn::Api::Connector::DebugApiConnector().Run(api,
                                                            Quarn::Api::FormFields{{"Amount", "100"}, {"Other", "x"}});
         },
         {{"POST", "/v1/Debug/User/AddCoin", "Amount=100&Note="}}},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server keeps its requests across the cases, so each case reads from this offset on.
        const std::size_t before = server.Requests().size();
        c.send();
        PumpUntil([&] { return server.Requests().size() >= before + c.expected.size(); }, "the requests");
        // Waiting for the expected number alone would miss a surplus request. Once the queue is
        // empty, one that followed from an answer has been sent too, and the exact count below
        // catches it.
        PumpUntilIdle();
        const std::vector<LoopbackRequest> all = server.Requests();
        ASSERT_EQ(all.size(), before + c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const LoopbackRequest& request = all[before + i];
            EXPECT_EQ(request.method, std::get<0>(c.expected[i]));
            EXPECT_EQ(request.target, std::get<1>(c.expected[i]));
            EXPECT_EQ(request.body, std::get<2>(c.expected[i]));
        }
        while (modal->Count() > 0 && modal->Last().dialog) modal->CloseLast();
        Frame();
    }
}

// The callback reads the user model itself, which proves the order: the identity is stored first,
// then the requester is told.
TEST_F(AccountClientsTest, TheAccountAnswerFillsTheIdentityAndTheVersionsBeforeTheCallback) {
    Answer("/v1/User", kUserAnswer);
    // The fixture starts this at 0, the same value the answer carries. Starting from 77 makes the
    // difference between storing a 0 and skipping it visible.
    GlobalData::Get().localUserData.master_version = 77;
    std::shared_ptr<const Response::UserApiResponse> seen;
    int identityAtCallback = 0;
    // The cast yields null for an answer of another type, which the assertion after the wait
    // reports before anything is read through it.
    const Engine::Coroutine routine = Start(Quarn::Api::UserApi().ConnectAsync([&](const ResponsePointer& answer) {
        seen = std::dynamic_pointer_cast<const Response::UserApiResponse>(answer);
        identityAtCallback = std::stoi(Quarn::Domain::UserModel::User::Instance().UserId.Value());
    }));
    PumpUntilDone(routine);

    ASSERT_TRUE(seen && seen->Result && seen->Result->User);
    EXPECT_EQ(seen->Result->User->CreatedAt, "2023-04-01 09:30:00");
    EXPECT_EQ(identityAtCallback, 2002);
    const LocalUserDataController& local = GlobalData::Get().localUserData;
    EXPECT_EQ(local.user_id(), "2002");
    EXPECT_EQ(local.uuid(), "uuid-from-server");
    EXPECT_EQ(local.uuid_check(), "hash-from-server");
    EXPECT_EQ(local.master_version, 0) << "stored whatever its value";
    EXPECT_EQ(local.assetbundle_version, 12);
    EXPECT_EQ(neighbours->adventureVersion, 5);
    EXPECT_FALSE(log.Contains(Engine::LogType::Log, "not-kept")) << "the password never reaches the log";
}

// The HTTP status is 200 here and the failure lies in the answer's Code. A failure function that
// returns true claims the error and no dialog opens; returning false, or passing no function,
// leaves the error to the connector, which opens one dialog.
TEST_F(AccountClientsTest, AFailedAccountRequestGivesTheConnectorWhatTheRequesterSays) {
    Answer("/v1/User", R"({"Code":100405,"Message":"no such device"})");
    struct Case {
        const char* what;
        bool hasFailed;
        bool claims;
        std::size_t dialogs;
    };
    for (const Case& c : {Case{"claimed", true, true, 0}, Case{"not claimed", true, false, 1},
                          Case{"no failure function", false, false, 1}}) {
        SCOPED_TRACE(c.what);
        std::vector<int> told;
        // Stays empty in the third case, which is how a requester without a failure function looks
        // to the client.
        Quarn::Api::FailedFunction failed;
        if (c.hasFailed) {
            failed = [&told, claims = c.claims](int code, const std::string&) {
                told.push_back(code);
                return claims;
            };
        }
        const std::size_t before = modal->Count();
        const Engine::Coroutine routine = Start(Quarn::Api::UserApi().ConnectAsync({}, failed));
        // Either sign ends the wait, because a case without a failure function makes no promise
        // here that its routine ends.
        PumpUntil([&] { return routine.IsDone() || modal->Count() > before; }, "the outcome");
        // A few more frames give a late or second dialog the chance to appear, so that the counts
        // of 0 and 1 are exact, and let a routine end after its dialog has opened.
        for (int frame = 0; frame < 3; ++frame) Frame();
        EXPECT_EQ(modal->Count() - before, c.dialogs);
        // Comparing the whole list also catches a function called twice, which would give two
        // entries.
        EXPECT_EQ(told, c.hasFailed ? std::vector<int>{100405} : std::vector<int>{});
        if (c.hasFailed) {
            EXPECT_TRUE(routine.IsDone());
        }
        // The same connector serves the next case, so what the failed request left behind is
        // cleared first.
        connector->ClearConnectAll(true);
        if (modal->Count() > before) modal->CloseLast();
        Frame();
    }
}

// Three logins in a row on the same singletons: a full answer, an answer without a list, and a
// failure. The later counts build on the earlier ones.
TEST_F(AccountClientsTest, TheLoginKeepsItsBonusesChecksForAReturningUserAndThenCallsBack) {
    using Quarn::Domain::User::LoginData;
    Answer("/v1/Login", kLoginAnswer);
    accountNeighbours->comeback = true;
    // Filled inside the callback, so it records what was already done at that moment rather than
    // what holds once the routine has ended.
    std::vector<std::string> order;
    const Engine::Coroutine first =
        Start(Quarn::Api::Connector::LoginApiConnector().Connect([&](const ResponsePointer&) {
            order.push_back(LoginData::Instance().ResponseDataList ? "bonuses kept" : "no bonuses");
            order.push_back(analytics->comebackUsers == 1 ? "returning user sent" : "no event");
        }));
    PumpUntilDone(first);
    EXPECT_EQ(order, (std::vector<std::string>{"bonuses kept", "returning user sent"}));
    ASSERT_TRUE(LoginData::Instance().ResponseDataList);
    const auto& bonus = LoginData::Instance().ResponseDataList->front();
    EXPECT_EQ(bonus.LoginBonusName, "Spring");
    ASSERT_EQ(bonus.Rewards.size(), 1u);
    EXPECT_EQ(bonus.Rewards[0].PosX, -200);
    EXPECT_EQ(bonus.Rewards[0].Scale, 120);
    EXPECT_TRUE(bonus.Rewards[0].IsDisplayAmountText);

    // An answer without a list keeps the kept one and still calls back; no
    // returning user this time.
    Answer("/v1/Login", R"({"Code":0,"Result":{}})");
    accountNeighbours->comeback = false;
    bool called = false;
    const Engine::Coroutine second =
        Start(Quarn::Api::Connector::LoginApiConnector().Connect([&](const ResponsePointer&) { called = true; }));
    PumpUntilDone(second);
    EXPECT_TRUE(called);
    EXPECT_EQ(LoginData::Instance().ResponseDataList->size(), 1u);
    EXPECT_EQ(analytics->comebackUsers, 1);
    // Two checks but one event: each successful login asks whether the user is returning, and only
    // the first was told yes.
    EXPECT_EQ(accountNeighbours->comebackChecks, 2);

    // A failure tells the requester and ends the routine too.
    Answer("/v1/Login", "{}", 500);
    // This time the HTTP status itself is the failure, with a body that carries no Code.
    int failures = 0;
    const Engine::Coroutine third =
        Start(Quarn::Api::Connector::LoginApiConnector().Connect({}, [&](int, const std::string&) { ++failures; }));
    PumpUntilDone(third);
    EXPECT_EQ(failures, 1);
}

// The callback takes the home answer's own type, so the requester needs no cast, and its failure
// function takes no arguments, unlike those of the account and login clients.
TEST_F(AccountClientsTest, TheHomeAnswerReachesItsRequesterTyped) {
    Answer("/v1/Home", kHomeAnswer);
    std::shared_ptr<const Response::HomeApiResponse> seen;
    const Engine::Coroutine routine = Start(Quarn::Api::Connector::HomeApiConnector().Connect(
        [&](const std::shared_ptr<const Response::HomeApiResponse>& answer) { seen = answer; }));
    PumpUntilDone(routine);
    ASSERT_TRUE(seen && seen->Result && seen->Result->Badge);
    EXPECT_EQ(seen->Result->Badge->Present, 4);
    EXPECT_TRUE(seen->Result->Badge->Gacha);
    ASSERT_EQ(seen->Result->HomeBannerSettings.size(), 1u);
    EXPECT_EQ(seen->Result->HomeBannerSettings[0].Link, "Gacha");
    EXPECT_EQ(seen->Result->HomeSettings[0].BackGroundImage, "home_bg_3");

    Answer("/v1/Home", "{}", 503);
    int failures = 0;
    const Engine::Coroutine failed = Start(Quarn::Api::Connector::HomeApiConnector().Connect({}, [&] { ++failures; }));
    PumpUntilDone(failed);
    EXPECT_EQ(failures, 1);
}

// Follows the device from user 1001 to user 3003. The record is written between the check and the
// run, the success callback runs while it still exists, and by the time the finish dialog opens
// the record is gone and the old user's data is emptied.
TEST_F(AccountClientsTest, ATakeOverRecordsItselfRunsAndStartsAgainWithTheNewIdentity) {
    using Quarn::Domain::User::LoginData;
    using Quarn::Domain::User::UnitPieceList;
    Answer("/v1/TakeOver/Check", R"({"Code":0,"Result":{"UserId":3003}})");
    Answer("/v1/TakeOver/Run", R"({"Code":0,"Result":{"UserId":3003,"Uuid":"uuid-3003","UidHash":"hash-3003"}})");
    Answer("/v1/Home", kHomeAnswer);
    // One default bonus and one unit piece belong to the old user. Without them the later checks
    // for emptiness would pass even if nothing had been cleared.
    LoginData::Instance().ResponseDataList.emplace(1);
    UnitPieceList::Instance()->Refresh(std::vector<Quarn::Api::Response::User::UnitPiece>{{1001, 20}});

    // A reference to the live record, so the checks below see it being written and later deleted.
    TakeOverController& record = GlobalData::Get().takeOver;
    std::vector<std::string> seen;
    const bool queued = Quarn::Api::Connector::TakeOverApi().RequestCheck(
        "3003", "secret",
        [&] {
            seen.push_back("succeeded as " + GlobalData::Get().localUserData.user_id());
            seen.push_back(record.takeover_user_id.empty() ? "record gone" : "record kept");
        },
        [&] { seen.push_back("failed"); });
    ASSERT_TRUE(queued);
    PumpUntil([&] { return RequestsFor("/v1/TakeOver/Check").size() == 1; }, "the check");
    // Stops on the first frame that shows the record, before the run's answer has been handled. A
    // callback also ends the wait, so a take-over that fails early is reported by the checks
    // instead of by a timeout.
    PumpUntil([&] { return !record.takeover_user_id.empty() || !seen.empty(); }, "the record");
    // Written before the run goes out: the previous identity beside the one taken over.
    EXPECT_EQ(record.takeover_user_id, "3003");
    EXPECT_EQ(record.takeover_password, "secret");
    EXPECT_EQ(record.takeover_pre_user_id, "1001");
    EXPECT_EQ(record.takeover_pre_uuid, "uuid-of-the-device");
    // Still the device's old uuid, because the new one arrives with the run's answer.
    EXPECT_EQ(record.takeover_uuid, "uuid-of-the-device");
    PumpUntilDialog();

    // One list holds both outcomes, so this also shows that the failure callback did not run.
    EXPECT_EQ(seen, (std::vector<std::string>{"succeeded as 3003", "record kept"}));
    const LocalUserDataController& local = GlobalData::Get().localUserData;
    EXPECT_EQ(local.uuid(), "uuid-3003");
    EXPECT_EQ(local.uuid_check(), "hash-3003");
    EXPECT_TRUE(record.takeover_user_id.empty()) << "deleted once the run succeeded";
    EXPECT_FALSE(LoginData::Instance().ResponseDataList);
    EXPECT_EQ(UnitPieceList::Instance()->GetData(1001), nullptr) << "every user table emptied";
    EXPECT_EQ(accountNeighbours->crashReportUserIds, std::vector<std::string>{"3003"});

    // The recorded parameters are held through a base pointer. The cast checks that the finish
    // dialog is a plain message and gives access to its close callback.
    auto* message = dynamic_cast<Quarn::Common::Modal::ModalMessage::Parameters*>(modal->Last().parameters.get());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Title, GameStrings::GetString(Key::TakeoverFinishTitle));
    EXPECT_EQ(message->Message, GameStrings::GetString(Key::TakeoverFinishMessage));
    EXPECT_TRUE(neighbours->loadedScenes.empty()) << "the title scene waits for the dialog";
    // Calls the close callback by hand, which is the step that loads scene 0.
    message->OnClose();
    EXPECT_EQ(neighbours->loadedScenes, std::vector<int>{0});

    // Every later request carries the new identity.
    const Engine::Coroutine home = Start(Quarn::Api::Connector::HomeApiConnector().Connect());
    PumpUntilDone(home);
    // Copied, not bound by reference into the list, because RequestsFor returns a temporary that
    // is gone after this statement.
    const LoopbackRequest last = RequestsFor("/v1/Home").back();
    EXPECT_EQ(last.Header("User-id"), "3003");
    EXPECT_EQ(last.Header("User-uuid"), "uuid-3003");
    EXPECT_EQ(last.Header("User-hash"), "hash-3003");
}

// The requester's failure callback runs once whether or not the code is claimed. What differs is
// who shows the dialog: the take-over client with its own title, or the connector, which then
// pauses.
TEST_F(AccountClientsTest, TheTakeOverErrorCodesAreClaimedWithTheirOwnDialog) {
    using Quarn::Api::ErrorCode;
    struct Case {
        int code;
        bool claimed;
    };
    // 110014 sits unclaimed between claimed neighbours, so a plain range test from 110011 to
    // 110017 would not pass.
    const Case cases[] = {
        {110011, true}, {110012, true}, {110013, true}, {110014, false},
        {110015, true}, {110016, true}, {110017, true}, {static_cast<int>(ErrorCode::USER_TAKE_OVER), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Answer("/v1/TakeOver/Check", R"({"Code":)" + std::to_string(c.code) + R"(,"Message":"refused"})");
        int failures = 0;
        const std::size_t before = modal->Count();
        Quarn::Api::Connector::TakeOverApi().RequestCheck("3003", "secret", {}, [&] { ++failures; });
        PumpUntil([&] { return modal->Count() > before; }, "a dialog");
        EXPECT_EQ(failures, 1);
        // The server's list covers the earlier cases as well, so no refused check so far has led
        // to a run.
        EXPECT_TRUE(RequestsFor("/v1/TakeOver/Run").empty());
        if (c.claimed) {
            EXPECT_EQ(modal->Last().kind, DialogKind::ErrorMessage);
            EXPECT_EQ(modal->LastTitle(), GameStrings::GetString(Key::TakeoverFunctionErrorTitle));
            EXPECT_EQ(modal->LastMessage(), "refused" + GameStrings::GetString(Key::SuggestAppsTryMessage));
            EXPECT_FALSE(connector->IsPause()) << "the connector opened nothing of its own";
        } else {
            EXPECT_NE(modal->LastTitle(), GameStrings::GetString(Key::TakeoverFunctionErrorTitle));
            EXPECT_TRUE(connector->IsPause()) << "the connector's own handling";
        }
        EXPECT_TRUE(GlobalData::Get().takeOver.takeover_user_id.empty()) << "nothing recorded";
        // An unclaimed code leaves the connector paused. Without this, 110015, which comes right
        // after 110014, would find it still paused and fail its own check.
        connector->ClearConnectAll(true);
        Frame();
    }
}

// Code 0 alone is not success. A missing Result and a null Result both count as failures, for the
// check and for the run.
TEST_F(AccountClientsTest, ATakeOverAnswerWithoutItsResultChangesNothing) {
    Answer("/v1/TakeOver/Check", R"({"Code":0})");
    int failures = 0;
    Quarn::Api::Connector::TakeOverApi().RequestCheck("3003", "secret", {}, [&] { ++failures; });
    PumpUntil([&] { return failures > 0; }, "the failure");
    PumpUntilIdle();
    EXPECT_TRUE(GlobalData::Get().takeOver.takeover_user_id.empty());
    EXPECT_TRUE(RequestsFor("/v1/TakeOver/Run").empty());

    Answer("/v1/TakeOver/Run", R"({"Code":0,"Result":null})");
    // Sends the run directly, without a check before it. The failure counter carries on from the
    // first half, hence the wait for more than 1.
    Quarn::Api::Connector::TakeOverApi().RequestRun("3003", "secret", {}, [&] { ++failures; });
    PumpUntil([&] { return failures > 1; }, "the failure");
    EXPECT_EQ(GlobalData::Get().localUserData.user_id(), "1001") << "the device keeps its identity";
}

#if QUARN_DEVELOPMENT_BUILD
TEST_F(AccountClientsTest, ADebugCallGoesOnlyToAPlainPathAndClaimsItsFailures) {
    using Quarn::Api::Connector::DebugApiConnector;
    // Covers the empty path, a leading or doubled slash, dot segments, a full address, a query, a
    // fragment and percent escapes.
    for (const char* path : {"", "/User", "../User", "User/../Top", "User//x", "https://evil", "User?x=1", "User#x",
                             "User/%2e%2e", "./User"}) {
        EXPECT_FALSE(DebugApiConnector::IsPlainDebugPath(path)) << path;
    }
    // Dots are fine inside a segment, as in "v2.1"; it is segments made up of dots that are
    // refused above. Underscores, hyphens and digits pass too.
    for (const char* path : {"User", "User/AddCoin", "Gacha/Reset_All", "v2.1/x-y"}) {
        EXPECT_TRUE(DebugApiConnector::IsPlainDebugPath(path)) << path;
    }
    EXPECT_FALSE(DebugApiConnector().Run({"../User", "", {}}, {}));

    Answer("/v1/Debug/User/AddCoin", R"({"Code":100500,"Message":"nope"})");
    // True although the server will refuse the call: the result says that the request was accepted
    // for sending, and the outcome comes later as a dialog.
    EXPECT_TRUE(DebugApiConnector().Run({"User/AddCoin", "", {}}, {}));
    PumpUntilDialog();
    EXPECT_EQ(modal->Last().kind, DialogKind::ErrorMessage);
    EXPECT_NE(modal->LastMessage().find("100500"), std::string::npos);
    EXPECT_FALSE(connector->IsPause()) << "claimed: the connector opened nothing of its own";
}
#endif

} // namespace
} // namespace AccountTests
