// The battle-start client: the five bodies built from a deck, each request on the
// wire and its answer, and what a failed or repeated start tells the caller.

#include "tests/src/Api/Client/ClientsFixture.h"

#include "src/Api/Client/BattleStart/BattleStartApi.h"

namespace ClientsATests {
namespace {

using namespace Quarn::Api;
using namespace Quarn::Api::Post;
using Quarn::Api::Response::BattleStartApiResponse;

// A deck of six cells; `supporterCell` (from 1) holds the borrowed supporter.
TeamDeckMembers Deck(std::array<std::int32_t, 6> unitIds, int supporterCell = 0, std::string friendId = "",
                     std::int32_t slot = 0) {
    // Cells that are passed as 0 stay in the deck as empty cells, so a position in the array is
    // also the position in the Members list.
    TeamDeckMembers deck;
    for (std::size_t i = 0; i < unitIds.size(); ++i) {
        deck.TeamCellModels[i].UnitId = unitIds[i];
        // The parameter counts cells from 1 and the loop counts from 0, hence the added one: with
        // supporterCell 4 it is index 3 that gets marked. The default of 0 matches no index, so a
        // deck without a supporter has no marked cell.
        deck.TeamCellModels[i].IsSupporter = static_cast<int>(i) + 1 == supporterCell;
    }
    // The marked cell and the supporter data are set together. A friend id given without a cell is
    // dropped, while a cell with an empty friend id still makes a supporter.
    if (supporterCell > 0) deck.Supporter = TeamDeckSupporter{std::move(friendId), slot};
    return deck;
}

// Runs each deck through all five bodies. Four of them write 0 in the supporter's cell, so with
// 2107 in cell 4 they give 1001,1002,1003,0,0,1006, while the event boss body keeps 2107 there. An
// empty cell is written as 0 in both forms and is not skipped.
TEST(BattleStartPostTest, MembersAndTheSupporterFieldsFollowTheDeck) {
    struct Case {
        const char* name;
        TeamDeckMembers deck;
        std::string members;     // story, special, event and survival
        std::string bossMembers; // event boss: unit ids as they are
        std::string friendId;
        std::int32_t slot;
        std::int32_t deckSlot;
    };
    const Case cases[] = {
        {"six own units", Deck({1001, 1002, 1003, 1004, 1005, 1006}), "1001,1002,1003,1004,1005,1006",
         "1001,1002,1003,1004,1005,1006", "", 0, 0},
        {"empty cells", Deck({1001, 0, 1004, 0, 0, 0}), "1001,0,1004,0,0,0", "1001,0,1004,0,0,0", "", 0, 0},
        {"an empty deck", Deck({0, 0, 0, 0, 0, 0}), "0,0,0,0,0,0", "0,0,0,0,0,0", "", 0, 0},
        {"supporter in cell 4", Deck({1001, 1002, 1003, 2107, 0, 1006}, 4, "124000777", 2), "1001,1002,1003,0,0,1006",
         "1001,1002,1003,2107,0,1006", "124000777", 2, 4},
        {"supporter in cell 1", Deck({2107, 1002, 0, 0, 0, 0}, 1, "124000777", 1), "0,1002,0,0,0,0",
         "2107,1002,0,0,0,0", "124000777", 1, 1},
        {"supporter in cell 6", Deck({1001, 0, 1004, 0, 0, 2107}, 6, "124000778", 3), "1001,0,1004,0,0,0",
         "1001,0,1004,0,0,2107", "124000778", 3, 6},
        {"supporter without a friend id", Deck({1001, 2107, 0, 0, 0, 0}, 2, "", 1), "1001,0,0,0,0,0",
         "1001,2107,0,0,0,0", "", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BattleStartPost(c.deck, 1, 1, StageMode::Normal).Members(), c.members);
        EXPECT_EQ(SpecialBattleStartPost(c.deck, 1).Members(), c.members);
        EXPECT_EQ(EventBattleStartPost(c.deck, 7, 1, StageMode::Normal).Members(), c.members);
        EXPECT_EQ(EventBossBattleStartPost(c.deck, 7, 2).Members(), c.bossMembers);
        // Only the survival body is asked for the supporter fields. The deck slot is the
        // supporter's cell counted from 1, with 0 for no supporter, and it follows the marked cell
        // and not the friend id: the last deck has an empty friend id and still gives 2.
        const SurvivalBattleStartPost survival(c.deck, StageMode::Hard, 3);
        EXPECT_EQ(survival.Members(), c.members);
        EXPECT_EQ(survival.BattleSupporterFriendId(), c.friendId);
        EXPECT_EQ(survival.BattleSupporterSlot(), c.slot);
        EXPECT_EQ(survival.BattleSupporterDeckSlot(), c.deckSlot);
    }
}

// What a caller of the client saw.
struct StartOutcome {
    int succeeded = 0;
    int failed = 0;
    std::shared_ptr<const BattleStartApiResponse> answer;

    // The function refers back to this object, so an outcome must neither move nor go out of scope
    // before the pumping has finished.
    IBattleStartApi::SuccessAction OnSuccess() {
        return [this](std::shared_ptr<const BattleStartApiResponse> response) {
            ++succeeded;
            answer = std::move(response);
        };
    }
    IBattleStartApi::FailedAction OnFailed() {
        return [this] { ++failed; };
    }
};

class BattleStartClientTest : public ClientsTest {};

TEST_F(BattleStartClientTest, EachStartPostsItsBodyAndHandsOnTheAnswer) {
    // Shared by four of the five cases, which capture it by reference. It has empty cells at 2 and
    // 5 and the supporter 2107 in cell 4, so 1001,0,1004,0,0,1006 is expected, where the third 0
    // from the left is the supporter.
    const TeamDeckMembers deck = Deck({1001, 0, 1004, 2107, 0, 1006}, 4, "124000777", 2);
    struct Case {
        const char* path;
        std::function<void(BattleStartApi&, StartOutcome&)> start;
        FieldList fields;
    };
    const std::vector<Case> cases = {
        {"Stage/BattleStart",
         [&](BattleStartApi& client, StartOutcome& o) {
             // The story body sends no supporter fields although the deck has a supporter, so in
             // this request the borrowed unit leaves no trace but the 0 in its cell.
             client.BattleStart(BattleStartPost(deck, 2, 5, StageMode::Hard), o.OnSuccess(), o.OnFailed());
         },
         {{"ChapterId", "2"}, {"StageId", "5"}, {"StageMode", "2"}, {"Members", "1001,0,1004,0,0,1006"}}},
        {"Stage/Special/BattleStart",
         [&](BattleStartApi& client, StartOutcome& o) {
             client.SpecialBattleStart(SpecialBattleStartPost(deck, 31), o.OnSuccess(), o.OnFailed());
         },
         {{"StageId", "31"}, {"Members", "1001,0,1004,0,0,1006"}}},
        {"Stage/Event/BattleStart",
         [&](BattleStartApi& client, StartOutcome& o) {
             client.EventBattleStart(EventBattleStartPost(deck, 7, 4, StageMode::VeryHard), o.OnSuccess(),
                                     o.OnFailed());
         },
         {{"EventId", "7"}, {"StageId", "4"}, {"StageMode", "3"}, {"Members", "1001,0,1004,0,0,1006"}}},
        {"Stage/Event/Boss/BattleStart",
         [&](BattleStartApi& client, StartOutcome& o) {
             // Uses a deck of its own without a supporter. That this body keeps a supporter's unit
             // id is covered by the table of decks above.
             client.EventBossBattleStart(EventBossBattleStartPost(Deck({1001, 1002, 0, 0, 0, 0}), 7, 2), o.OnSuccess(),
                                         o.OnFailed());
         },
         {{"EventId", "7"}, {"StageId", "2"}, {"Members", "1001,1002,0,0,0,0"}}},
        {"Stage/Survival/BattleStart",
         [&](BattleStartApi& client, StartOutcome& o) {
             // Here StageMode comes before StageId, the reverse of the story and event bodies, and
             // the comparison would fail if they were swapped.
             client.SurvivalBattleStart(SurvivalBattleStartPost(deck, StageMode::Normal, 3), o.OnSuccess(),
                                        o.OnFailed());
         },
         {{"StageMode", "1"},
          {"StageId", "3"},
          {"Members", "1001,0,1004,0,0,1006"},
          {"BattleSupporterFriendId", "124000777"},
          {"BattleSupporterSlot", "2"},
          {"BattleSupporterDeckSlot", "4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        AnswerApi(c.path, Fixture("battle_start.json"));
        // Requests of earlier cases stay recorded, so the check is for one more than this number.
        const std::size_t before = ApiRequests().size();
        StartOutcome outcome;
        BattleStartApi client;
        c.start(client, outcome);
        PumpUntilIdle();

        ASSERT_EQ(ApiRequests().size(), before + 1);
        const LoopbackRequest request = ApiRequests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, std::string("/v1/") + c.path);
        EXPECT_EQ(FieldsOf(request), c.fields);
        ExpectIdentityHeaders(request);

        EXPECT_EQ(outcome.succeeded, 1);
        EXPECT_EQ(outcome.failed, 0);
        // Guards the reads below. The cost and the drop count sit inside the result, while the
        // master version sum belongs to the answer itself.
        ASSERT_TRUE(outcome.answer && outcome.answer->Result);
        EXPECT_EQ(outcome.answer->Result->RewardDropCount, 4);
        EXPECT_EQ(outcome.answer->Result->UseCost, 12);
        EXPECT_EQ(outcome.answer->MasterVersionSum, 31);
    }
    // Checked once after the loop, as no start in any of the five cases may have opened a dialog.
    EXPECT_EQ(modal->Count(), 0u);
}

// Both failures must reach the caller and the player: the failure action runs once and the
// connector shows its dialog. In the second case the code is 200, but UseCost is a word where a
// number is expected, so it counts as a failure as well.
TEST_F(BattleStartClientTest, AFailureTellsTheCallerOnceAndTheConnectorStillShowsIt) {
    struct Case {
        const char* name;
        std::string body;
        ApiTests::DialogKind dialog;
    };
    const Case cases[] = {
        // The start codes are not claimed here; only the result client claims them.
        {"an error code", ApiTests::Envelope(107001, "スタミナが足りません"), ApiTests::DialogKind::ErrorMessage},
        {"a body the answer cannot read", R"({"Code":200,"Result":{"UseCost":"twelve"}})",
         ApiTests::DialogKind::ErrorYesNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerApi("Stage/BattleStart", c.body);
        const std::size_t dialogs = modal->Count();
        StartOutcome outcome;
        BattleStartApi().BattleStart(BattleStartPost(Deck({1001, 0, 0, 0, 0, 0}), 1, 1, StageMode::Normal),
                                     outcome.OnSuccess(), outcome.OnFailed());
        // The failure has been reported by the time the dialog is up, so the counters are read
        // before anything is closed.
        PumpUntilDialogs(dialogs + 1);
        EXPECT_EQ(outcome.failed, 1);
        EXPECT_EQ(outcome.succeeded, 0);
        EXPECT_EQ(modal->Last().kind, c.dialog);
        // The two kinds of dialog end differently: the plain message is closed, while the yes/no
        // one needs an answer and is given no.
        if (c.dialog == ApiTests::DialogKind::ErrorMessage) {
            EXPECT_EQ(modal->LastTitle(), Text(ApiTests::Key::ConnectionErrorTitle));
            modal->CloseLast();
        } else {
            modal->AnswerLast(false);
        }
        PumpUntilIdle();
        // Counted again because ending the dialog sets the connector going once more, and a
        // request that is dropped then must not be reported to its caller a second time.
        EXPECT_EQ(outcome.failed, 1) << "told once";
    }
}

// While one special start is waiting, another of the same kind is dropped even though its deck is
// different. The first one goes through untouched, and the second ends in its failure action
// without a dialog.
TEST_F(BattleStartClientTest, ASecondStartOfTheSameKindWhileTheFirstIsQueuedIsNeverSent) {
    AnswerApi("Stage/Special/BattleStart", Fixture("battle_start.json"));
    // Keeps the answer back, so the first request is sure to be still open when the second is
    // made. Without the hold the first might already be finished and the second would be sent.
    api->Hold();
    StartOutcome first;
    StartOutcome second;
    BattleStartApi client;
    client.SpecialBattleStart(SpecialBattleStartPost(Deck({1001, 0, 0, 0, 0, 0}), 31), first.OnSuccess(),
                              first.OnFailed());
    client.SpecialBattleStart(SpecialBattleStartPost(Deck({1002, 0, 0, 0, 0, 0}), 31), second.OnSuccess(),
                              second.OnFailed());
    // Releasing only makes sense once the first request has reached the held server, so the test
    // pumps until that has happened.
    PumpUntilHeldOnApi();
    api->Release();
    PumpUntilIdle();
    ASSERT_EQ(ApiRequests().size(), 1u);
    // Index 1 is the Members field, since StageId comes first in this body. Both requests name
    // stage 31, so the unit id tells them apart: 1001 belongs to the first and 1002 would mean the
    // second had replaced it.
    EXPECT_EQ(FieldsOf(ApiRequests()[0])[1].second, "1001,0,0,0,0,0");
    EXPECT_EQ(first.succeeded, 1);
    EXPECT_EQ(second.succeeded, 0);
    // The connector tells the dropped request's failure function, so its caller
    // learns that no answer will come for it.
    EXPECT_EQ(second.failed, 1);
    EXPECT_EQ(modal->Count(), 0u);
}

} // namespace
} // namespace ClientsATests
