// The friend requests and the profile update against the API server on loopback:
// what each request sends, the answer records they hand on, who handles their
// failures, and the favourite-unit report.

#include "tests/src/Api/Client/LoopbackClientsFixture.h"

#include "src/Api/Client/Friend/FriendApi.h"
#include "src/Api/Client/Friend/ProfileApi.h"

#include <functional>

namespace FeatureClientsB {
namespace {

using Quarn::Api::Connector::FriendApi;
using Quarn::Api::Connector::ProfileApi;
using Quarn::Api::Response::Friend::FriendApiResponse;
using Quarn::Api::Response::Friend::FriendDetailApiResponse;
using Quarn::Api::Response::Friend::FriendSearchApiResponse;

// What a friend request handed its caller.
struct Got {
    // Each pointer stays null until its success callback stores an answer, so the tests read a
    // null as "that callback brought nothing".
    std::shared_ptr<FriendApiResponse> lists;
    std::shared_ptr<FriendSearchApiResponse> search;
    std::shared_ptr<FriendDetailApiResponse> detail;
    int failures = 0;

    // The lambdas made here and below capture this, so a Got has to outlive every request it is
    // handed to. The tests declare it ahead of the client and keep it in scope until the queue has
    // been pumped.
    FriendApi::FriendListSucceeded Lists() {
        return [this](const std::shared_ptr<FriendApiResponse>& r) { lists = r; };
    }
    FriendApi::SearchSucceeded Search() {
        return [this](const std::shared_ptr<FriendSearchApiResponse>& r) { search = r; };
    }
    FriendApi::DetailSucceeded Detail() {
        return [this](const std::shared_ptr<FriendDetailApiResponse>& r) { detail = r; };
    }
    // Counts calls instead of setting a flag, so a failure told twice shows as 2.
    FriendApi::FailureAction Failure() {
        return [this] { ++failures; };
    }
};

struct EndpointCase {
    const char* name;
    // Starts one request on the given client and ties its callbacks to the given Got.
    std::function<void(FriendApi&, Got&)> call;
    const char* method;
    // The full path as the server sees it, with the "/v1/" prefix that the loop cuts off to
    // register the answer.
    const char* path;
    // The expected names and values in plain, unencoded form, for query and body alike.
    Fields fields;
    // Which answer file the endpoint's record family reads.
    const char* fixture;
};

// Holds for friend_lists.json. A failed ASSERT leaves this helper alone and the calling loop goes
// on, so one bad record does not hide the endpoints after it.
void ExpectFriendLists(const Got& got) {
    ASSERT_TRUE(got.lists && got.lists->Result);
    const FriendApiResponse::Response& result = *got.lists->Result;
    EXPECT_EQ(result.FriendId, "483920175");
    // The size is asserted, not just expected, because the lines below index the first element,
    // which an empty vector does not have.
    ASSERT_EQ(result.Friends.size(), 1u);
    EXPECT_EQ(result.Friends[0].Nickname(), "アリス");
    EXPECT_TRUE(result.Friends[0].IsFriend());
    EXPECT_EQ(result.Friends[0].Unit().UnitId, 1003);
    EXPECT_EQ(result.Friends[0].Unit().Rarity, 5);
    ASSERT_EQ(result.FriendRequests.size(), 1u);
    EXPECT_EQ(result.FriendRequests[0].Id(), 9001);
    EXPECT_EQ(result.FriendRequests[0].FromUserId(), 1001);
    EXPECT_EQ(result.FriendRequests[0].ToUserId(), 2417);
    EXPECT_EQ(result.FriendRequests[0].Nickname(), "Bob & Co");
    ASSERT_EQ(result.FriendRequestsToMe.size(), 1u);
    EXPECT_EQ(result.FriendRequestsToMe[0].Comment(), "") << "a missing member keeps its default";
    EXPECT_EQ(result.FriendRequestsToMe[0].LastLoginDate(), "2024-05-01 11:59:59");
    EXPECT_TRUE(result.RecommendUsers.empty());
}

// Takes the interface so that the search answer and the detail answer, two record types, go
// through the same checks. Both are read from friend_detail.json.
void ExpectDetail(const Quarn::Api::Response::Friend::IUserDetail& user) {
    EXPECT_EQ(user.FriendId(), "100200300");
    EXPECT_EQ(user.Comment(), "よろしく");
    EXPECT_EQ(user.Level(), 57);
    EXPECT_EQ(user.FriendCount(), 31);
    EXPECT_EQ(user.UnitCount(), 142);
    EXPECT_EQ(user.StoryNormalClearCount(), 96);
    EXPECT_EQ(user.StoryHardClearCount(), 41);
    ASSERT_EQ(user.BattleSupporters().size(), 2u);
    const auto& lent = user.BattleSupporters()[0];
    EXPECT_EQ(lent.Slot, 1);
    EXPECT_EQ(lent.UnitDetail.UnitGroupId, 103);
    EXPECT_EQ(lent.UnitDetail.UnitLevel, 80);
    EXPECT_TRUE(lent.UnitDetail.Equipment4);
    EXPECT_FALSE(lent.UnitDetail.Equipment5);
    ASSERT_EQ(lent.UnitDetail.UnitSkills.size(), 2u);
    EXPECT_EQ(lent.UnitDetail.UnitSkills[1].SkillId, 100302);
    EXPECT_EQ(lent.UnitDetail.UnitSkills[1].SkillLevel, 3);
    // A supporter entry with unit id 0 stays in the list: the size is 2 and this second entry is
    // still there to read.
    EXPECT_EQ(user.BattleSupporters()[1].UnitId, 0);
}

TEST_F(ClientsTest, EveryFriendRequestSendsItsFieldsAndHandsOnItsRecord) {
    // The list and the recommended users take no failure action; the other calls do. Ids appear as
    // the text expected on the wire, so -9002 has to keep its sign.
    const std::vector<EndpointCase> cases = {
        {"list",
         [](FriendApi& a, Got& g) { a.RequestFriendList(g.Lists()); },
         "GET",
         "/v1/Friend",
         {},
         "friend_lists.json"},
        // A typed friend id stays one field value, whatever it holds.
        {"send",
         [](FriendApi& a, Got& g) { a.RequestBeFriend("77 7&Id=1#x", g.Lists(), g.Failure()); },
         "POST",
         "/v1/Friend/Request/Send",
         {{"FriendId", "77 7&Id=1#x"}},
         "friend_lists.json"},
        {"cancel",
         [](FriendApi& a, Got& g) { a.RequestCancel(9001, g.Lists(), g.Failure()); },
         "POST",
         "/v1/Friend/Request/Cancel",
         {{"FriendRequestId", "9001"}},
         "friend_lists.json"},
        {"approve",
         [](FriendApi& a, Got& g) { a.RequestApprove(9002, g.Lists(), g.Failure()); },
         "POST",
         "/v1/Friend/Request/Approve",
         {{"FriendRequestId", "9002"}},
         "friend_lists.json"},
        {"reject",
         [](FriendApi& a, Got& g) { a.RequestReject(-9002, g.Lists(), g.Failure()); },
         "POST",
         "/v1/Friend/Request/Reject",
         {{"FriendRequestId", "-9002"}},
         "friend_lists.json"},
        {"remove",
         [](FriendApi& a, Got& g) { a.RequestRemove("100200300", g.Lists(), g.Failure()); },
         "POST",
         "/v1/Friend/Remove",
         {{"FriendId", "100200300"}},
         "friend_lists.json"},
        {"recommended",
         [](FriendApi& a, Got& g) { a.RequestRecommendeds(FriendApi::RecommendedUserCount, g.Lists()); },
         "GET",
         "/v1/Friend/RecommendUsers",
         {{"SearchCount", "20"}},
         "friend_lists.json"},
        {"search",
         [](FriendApi& a, Got& g) { a.RequestSearch("555&FriendId=1", g.Search(), g.Failure()); },
         "GET",
         "/v1/Friend/Search",
         {{"FriendId", "555&FriendId=1"}},
         "friend_detail.json"},
        {"detail",
         [](FriendApi& a, Got& g) { a.RequestFriendDetail("100 200", g.Detail(), g.Failure()); },
         "GET",
         "/v1/Friend/Detail",
         {{"FriendId", "100 200"}},
         "friend_detail.json"},
    };
    // All passes share one server log and one dialog recorder, so what a single pass adds is
    // measured against a count taken before it.
    for (const EndpointCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cuts the four characters of "/v1/": "/v1/Friend/Remove" is registered as
        // "Friend/Remove", and "/v1/Friend" as "Friend".
        Reply(std::string(c.path).substr(4), Fixture(c.fixture));
        const std::size_t before = api->Requests().size();
        // Declared before the client so that it is destroyed after it; the callbacks point into
        // it.
        Got got;
        FriendApi friendApi;
        c.call(friendApi, got);
        PumpUntilIdle();

        const auto requests = api->Requests();
        // Exactly one more request: a repeated send would give before + 2. It is an ASSERT because
        // the next line takes the last element.
        ASSERT_EQ(requests.size(), before + 1);
        const TestSupport::LoopbackRequest& request = requests.back();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        // Compares decoded fields, so "555&FriendId=1" has to come back as one FriendId. Sent
        // unencoded, it would split into two.
        EXPECT_EQ(SentFields(request), c.fields);
        // A GET carries its fields in the target, so target and path may differ there; for a POST
        // they must be equal.
        if (request.method == "POST") {
            EXPECT_EQ(request.target, c.path) << "a POST has no query";
        }
        ExpectIdentityHeaders(request);
        EXPECT_EQ(got.failures, 0);
        // The record that arrived picks the check. If neither a search nor a detail came, the list
        // check runs, and it fails on a null list, so an unanswered request cannot pass unnoticed.
        if (got.search) {
            ASSERT_TRUE(got.search->Result);
            ExpectDetail(got.search->Result->TargetUser);
        } else if (got.detail) {
            ASSERT_TRUE(got.detail->Result);
            ExpectDetail(got.detail->Result->TargetUser);
        } else {
            ExpectFriendLists(got);
        }
        EXPECT_EQ(modal->Count(), 0u);
    }
}

// The changes to a friend or a request claim the friend codes: their own dialog
// with the default error title, the failure action once it has closed, and no
// dialog of the connector.
TEST_F(ClientsTest, AFriendCodeOfAChangeShowsItsOwnDialogAndTellsTheCallerWhenItCloses) {
    // These paths are already in the form Reply takes, without "/v1/".
    const std::vector<std::pair<const char*, std::function<void(FriendApi&, Got&)>>> changes = {
        {"Friend/Request/Cancel", [](FriendApi& a, Got& g) { a.RequestCancel(9001, g.Lists(), g.Failure()); }},
        {"Friend/Request/Approve", [](FriendApi& a, Got& g) { a.RequestApprove(9002, g.Lists(), g.Failure()); }},
        {"Friend/Request/Reject", [](FriendApi& a, Got& g) { a.RequestReject(9002, g.Lists(), g.Failure()); }},
        {"Friend/Remove", [](FriendApi& a, Got& g) { a.RequestRemove("100200300", g.Lists(), g.Failure()); }},
    };
    for (const auto& [path, call] : changes) {
        SCOPED_TRACE(path);
        Reply(path, ApiTests::Envelope(124003, "The request is gone"));
        const std::size_t dialogs = modal->Count();
        Got got;
        {
            // The client lives in this inner block and is gone before the queue is pumped. The Got
            // stands outside it because the callbacks still write to it afterwards.
            FriendApi friendApi;
            call(friendApi, got);
        } // the client may go before its answer comes
        PumpUntilDialogs(dialogs + 1);
        // One more frame after the expected dialog, so that a second one opened right behind it
        // would be counted below.
        Frame();

        ASSERT_EQ(modal->Count(), dialogs + 1) << "one dialog, the client's own";
        EXPECT_EQ(modal->Last().kind, ApiTests::DialogKind::ErrorMessage);
        EXPECT_EQ(modal->LastTitle(), Text(ApiTests::Key::ErrorDefaultTitle));
        EXPECT_EQ(modal->LastMessage(), "The request is gone" + Text(ApiTests::Key::SuggestAppsTryMessage));
        EXPECT_EQ(got.failures, 0) << "told when the dialog has closed";
        EXPECT_FALSE(connector->IsPause()) << "a claimed error leaves the queue running";
        modal->CloseLast();
        // Nothing is pumped between the close and this check, so the failure action has to run
        // inside the closing itself.
        EXPECT_EQ(got.failures, 1);
        EXPECT_FALSE(got.lists);
    }
}

// Whether a failure is claimed depends on both the request and the code. A cancel with 124003 is
// claimed in the test above, while a cancel with 112009 is not, and neither are send, detail and
// list with 124001.
TEST_F(ClientsTest, FriendFailuresOutsideTheClaimGoToTheConnectorsDialog) {
    struct FailureCase {
        const char* name;
        const char* path;
        int code;
        std::function<void(FriendApi&, Got&)> call;
        // Whether the caller's failure action runs.
        int failures;
    };
    // The last number of a row is 1 for search, send and detail. Cancel and remove do pass a
    // failure action, but it stays uncalled here; the list has none to pass.
    const std::vector<FailureCase> cases = {
        // "112" is not the claimed prefix: the friend codes of the error table reach the connector.
        {"cancel 112009", "Friend/Request/Cancel", 112009,
         [](FriendApi& a, Got& g) { a.RequestCancel(9001, g.Lists(), g.Failure()); }, 0},
        {"remove 100124", "Friend/Remove", 100124,
         [](FriendApi& a, Got& g) { a.RequestRemove("1", g.Lists(), g.Failure()); }, 0},
        {"search", "Friend/Search", 112003,
         [](FriendApi& a, Got& g) { a.RequestSearch("404", g.Search(), g.Failure()); }, 1},
        {"send", "Friend/Request/Send", 124001,
         [](FriendApi& a, Got& g) { a.RequestBeFriend("404", g.Lists(), g.Failure()); }, 1},
        {"detail", "Friend/Detail", 124001,
         [](FriendApi& a, Got& g) { a.RequestFriendDetail("404", g.Detail(), g.Failure()); }, 1},
        {"list", "Friend", 124001, [](FriendApi& a, Got& g) { a.RequestFriendList(g.Lists()); }, 0},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        connector->ClearConnectAll(true); // each case a first failure, far from the quit limit
        Reply(c.path, ApiTests::Envelope(c.code, "no such player"));
        const std::size_t dialogs = modal->Count();
        Got got;
        FriendApi friendApi;
        c.call(friendApi, got);
        PumpUntilDialogs(dialogs + 1);

        // Checked while the dialog is still open: these callers hear at once, unlike those of a
        // claimed code, who hear on closing.
        EXPECT_EQ(got.failures, c.failures);
        EXPECT_FALSE(got.lists || got.search || got.detail);
        // The message has the same form as in the client's own dialog, server text plus
        // suggestion, so it is the title that tells the two apart.
        EXPECT_EQ(modal->LastTitle(), Text(ApiTests::Key::ConnectionErrorTitle)) << "the connector's dialog";
        EXPECT_EQ(modal->LastMessage(), "no such player" + Text(ApiTests::Key::SuggestAppsTryMessage));
        modal->CloseLast(); // resume
        EXPECT_FALSE(connector->IsPause());
        EXPECT_EQ(got.failures, c.failures) << "nothing more when the connector's dialog closes";
    }
}

// Three updates run in order, and the counts of successes and reports carry over from one to the
// next.
TEST_F(ClientsTest, AProfileUpdateSendsTheWholeProfileAndReportsTheFavouriteUnit) {
    // Registered once and used by the first two updates; it holds until the failing answer
    // replaces it.
    Reply("Profile/Update", Fixture("bare_envelope.json"));
    int succeeded = 0;
    // The client is a temporary, gone at the end of this statement and before the pumping. The
    // locals captured by reference must therefore last until the queue is idle.
    ProfileApi().RequestProfileUpdate("Mia+Lee & Co=1", 1021, [&] {
        ++succeeded;
        EXPECT_TRUE(analytics->reports.empty()) << "the caller first, then the report";
    });
    PumpUntilIdle();

    const TestSupport::LoopbackRequest request = OnlyRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/Profile/Update");
    // The call gives just a name and a unit, yet Comment is sent too, as an empty field.
    EXPECT_EQ(SentFields(request), (Fields{{"Name", "Mia+Lee & Co=1"}, {"FavoriteUnitId", "1021"}, {"Comment", ""}}));
    ExpectIdentityHeaders(request);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(analytics->reports, std::vector<std::string>{"FavoriteUnit(1021)"});

    // Without a callback the report still goes; a failed update reports nothing.
    ProfileApi().RequestProfileUpdate("Mia", 1021, nullptr);
    PumpUntilIdle();
    // One report from each of the two successful updates.
    EXPECT_EQ(analytics->reports.size(), 2u);
    Reply("Profile/Update", ApiTests::Envelope(106002, "bad name"));
    ProfileApi().RequestProfileUpdate("x", 7, [&] { ++succeeded; });
    PumpUntilDialogs(1);
    // Still 1 from the first update: the second had no callback and the third failed.
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(analytics->reports.size(), 2u);
}

} // namespace
} // namespace FeatureClientsB
