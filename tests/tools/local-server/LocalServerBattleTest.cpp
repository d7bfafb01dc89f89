// The local server's battle starts and results through the real battle
// clients: stamina, the stage's rewards and first clear, the clears and the
// survival locks in the user delta, and the codes of bad requests.

#include "tests/tools/local-server/ServerFixture.h"

#include "src/Api/Client/BattleResult/BattleApi.h"
#include "src/Api/Client/BattleStart/BattleStartApi.h"
#include "src/Data/User/Account/UserAttribute.h"
#include "src/Data/User/EventBoss/EventBossTables.h"
#include "src/Data/User/Stage/EventStageTables.h"
#include "src/Data/User/Stage/StoryStageTables.h"
#include "src/Data/User/Survival/SurvivalTables.h"
#include "src/Data/User/Wallet/Wallet.h"

namespace LocalServerTests {
namespace {

using Kind = UrlDefine::Kind;
using Quarn::Api::FormFields;
using namespace Quarn::Api::Post;
using Quarn::Api::Connector::BattleApi;
using Quarn::Api::Response::BattleApiResponse;
using Quarn::Api::Response::BattleStartApiResponse;
using Quarn::Domain::QuestSelect::Data::StageMode;
using Reward = BattleApiResponse::BattleApiResponseData::RewardData;
using Rewards = std::vector<std::tuple<int, int, int>>;

// Fills the cells in order, with 0 for an empty cell: {1001, 1002, 0, 1004, 0, 0} leaves a gap in
// the third. A shorter list leaves the remaining cells as they were built, and ids beyond
// CellCount are dropped.
TeamDeckMembers Deck(std::vector<std::int32_t> unitIds) {
    TeamDeckMembers deck;
    for (std::size_t cell = 0; cell < unitIds.size() && cell < TeamDeckMembers::CellCount; ++cell) {
        deck.TeamCellModels[cell].UnitId = unitIds[cell];
    }
    return deck;
}

// Turns the rewards into (type, id, amount) tuples, which have the equality that EXPECT_EQ needs
// to compare whole lists, order included.
Rewards Of(const std::vector<Reward>& list) {
    Rewards rewards;
    for (const Reward& reward : list) rewards.emplace_back(reward.ItemType, reward.ItemId, reward.Amount);
    return rewards;
}

// Signs a new device in before the test's body runs, so the tests count from the same beginnings:
// 50 stamina, 10000 coins and 300 free diamonds. Start and Finish wrap the client's callbacks into
// a plain return value.
class BattleServerTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        NewDevice();
        ASSERT_TRUE(SignIn());
    }

    // A start through the client; its answer's result, none when it failed.
    using Starter = std::function<void(Quarn::Api::BattleStartApi&, Quarn::Api::IBattleStartApi::SuccessAction,
                                       Quarn::Api::IBattleStartApi::FailedAction)>;
    // The callback writes into a local through a reference, so the pump has to run until idle
    // before this returns. The failed action is left empty: a refused start shows only as an empty
    // result, and tests that need the code use Send instead.
    std::optional<BattleStartApiResponse::BattleStartApiResponseData> Start(const Starter& start) {
        std::optional<BattleStartApiResponse::BattleStartApiResponseData> result;
        Quarn::Api::BattleStartApi api;
        start(api,
              [&](std::shared_ptr<const BattleStartApiResponse> answer) {
                  if (answer && answer->Result) result = answer->Result;
              },
              {});
        PumpUntilIdle();
        return result;
    }
    // Works like Start, for the clients of battle results. A test calls it after a start of the
    // same kind, because the server refuses a result that has no open battle.
    std::optional<BattleApiResponse::BattleApiResponseData>
    Finish(const std::function<void(BattleApi&, BattleApi::SuccessAction)>& finish) {
        std::optional<BattleApiResponse::BattleApiResponseData> result;
        BattleApi api(nullptr);
        finish(api, [&](std::shared_ptr<const BattleApiResponse> answer) {
            if (answer && answer->Result) result = answer->Result;
        });
        PumpUntilIdle();
        return result;
    }
    // Plays chapter 1, stage 1 in mode 1 with the given units, the same stage that the raw story
    // form further down names.
    std::optional<BattleStartApiResponse::BattleStartApiResponseData> StartStory(std::vector<std::int32_t> units) {
        return Start([&](auto& api, auto success, auto failed) {
            api.BattleStart(BattleStartPost(Deck(units), 1, 1, StageMode(1)), success, failed);
        });
    }
    // Reads the client's copy of the user data, not the server's, so a changed value here shows
    // that the answer's delta was applied.
    static std::int32_t Stamina() { return Quarn::Domain::User::UserAttribute::Instance()->Stamina().Value(); }
};

TEST_F(BattleServerTest, AStoryBattleTakesStaminaAndItsFirstClearGrantsTheFirstRewardsOnce) {
    const auto started = StartStory({1001, 1002, 0, 1004, 0, 0});
    ASSERT_TRUE(started);
    EXPECT_EQ(started->UseCost, 5);
    EXPECT_EQ(started->RewardDropCount, 1) << "the stage's one certain drop";
    // 50 at sign-in less the cost of 5.
    EXPECT_EQ(Stamina(), 45) << "the delta carried the stamina";

    const auto first =
        Finish([](BattleApi& api, auto success) { api.ConnectBattleResult(BattleResultPost(2, "", 0), success); });
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsFirstClear);
    EXPECT_EQ(Of(first->DropRewardList), (Rewards{{2, 0, 100}}));
    // Type 2 is paid out as coins and type 1 as free diamonds, as the wallet sums below show.
    EXPECT_EQ(Of(first->FirstRewardList), (Rewards{{1, 0, 30}, {2, 0, 1000}}));
    EXPECT_EQ(first->Exp, 5);
    const auto wallet = Quarn::Domain::User::Wallet::Instance();
    // The drop and the first clear both pay coins: 10000 + 100 + 1000 = 11100.
    EXPECT_EQ(wallet->Coin().Value(), 10000u + 100u + 1000u);
    EXPECT_EQ(wallet->FreeDiamond().Value(), 300u + 30u);
    const auto stage = Quarn::Domain::User::StageList::Instance()->GetStage(1, 1, 1);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->ClearRank(), 2);

    // The first result closed its battle, so a second clear needs a new start, which costs another
    // 5 stamina.
    ASSERT_TRUE(StartStory({1003}));
    const auto again =
        Finish([](BattleApi& api, auto success) { api.ConnectBattleResult(BattleResultPost(3, "", 0), success); });
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->IsFirstClear);
    EXPECT_TRUE(again->FirstRewardList.empty());
    EXPECT_EQ(Quarn::Domain::User::StageList::Instance()->GetStage(1, 1, 1)->ClearRank(), 3) << "the best rank";
    // Only the drop's 100 is added this time, giving 11200; another first reward would have made
    // it 12200.
    EXPECT_EQ(wallet->Coin().Value(), 10000u + 100u + 1000u + 100u);
    EXPECT_EQ(Stamina(), 40);
}

// Three battles run one after another, each ended by the result call of its own kind before the
// next one starts.
TEST_F(BattleServerTest, EventAndEventBossResultsOfTheirStartsAndASurvivalLossLocksItsUnitsForTheDay) {
    ASSERT_TRUE(Start([](auto& api, auto success, auto failed) {
        api.EventBattleStart(EventBattleStartPost(Deck({1001}), 1, 1, StageMode(1)), success, failed);
    }));
    const auto event =
        Finish([](BattleApi& api, auto success) { api.ConnectEventBattleResult(BattleResultPost(1, "", 0), success); });
    ASSERT_TRUE(event);
    EXPECT_EQ(event->Coin, 200);
    EXPECT_EQ(event->Exp, 10);
    EXPECT_TRUE(event->IsFirstClear);
    ASSERT_TRUE(Quarn::Domain::User::EventStageList::Instance()->GetStage(1, 1, 1));

    const auto boss = Start([](auto& api, auto success, auto failed) {
        api.EventBossBattleStart(EventBossBattleStartPost(Deck({1002}), 1, 1), success, failed);
    });
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->UseCost, 0);
    // A clear rank of 0 is a loss: it brings neither a first clear nor drops, yet the boss values
    // sent with it are still stored.
    const auto lostBoss = Finish([](BattleApi& api, auto success) {
        api.ConnectEventBossBattleResult(EventBossBattleResultPost(0, 1, 1, {5000, 0}), success);
    });
    ASSERT_TRUE(lostBoss);
    EXPECT_FALSE(lostBoss->IsFirstClear);
    EXPECT_TRUE(lostBoss->DropRewardList.empty());
    const auto carried = Quarn::Domain::User::EventBossStageBattleList::Instance()->GetStage(1, 1);
    ASSERT_TRUE(carried);
    // Two values were sent and five are kept, the missing ones filled with 0.
    EXPECT_EQ(carried->BossValueList(), (std::vector<std::int32_t>{5000, 0, 0, 0, 0})) << "the next battle carries it";

    ASSERT_TRUE(Start([](auto& api, auto success, auto failed) {
        api.SurvivalBattleStart(SurvivalBattleStartPost(Deck({1001, 1002, 1003}), StageMode(1), 1), success, failed);
    }));
    // The second list names the units lost in the run; these are the ones the lock list holds
    // afterwards.
    ASSERT_TRUE(Finish([](BattleApi& api, auto success) {
        api.ConnectSurvivalBattleResult(SurvivalBattleResultPost(0, {}, {1001, 1002, 1003}, "", 0, 0), success);
    }));
    const auto locks = Quarn::Domain::User::DaySurvivalStageUnitLockList::Instance();
    EXPECT_TRUE(locks->ExistUnit(1002));
    EXPECT_FALSE(locks->ExistUnit(1004));
    // Sent as a raw form to get at the failure code. Unit 1004 is free, so 1002 alone is enough to
    // refuse the team. The supporter fields must be present even when unused, or the answer would
    // be 106002 instead.
    const auto locked = Send(Kind::SurvivalBattleStart, FormFields{{"StageMode", "1"},
                                                                   {"StageId", "1"},
                                                                   {"Members", "1002,1004,0,0,0,0"},
                                                                   {"BattleSupporterFriendId", ""},
                                                                   {"BattleSupporterSlot", "0"},
                                                                   {"BattleSupporterDeckSlot", "0"}});
    EXPECT_EQ(locked.failedCode, 107004) << "a unit the run lost does not go out again today";
}

TEST_F(BattleServerTest, BadStartsAndResultsAnswerTheirCodesAndChangeNothing) {
    // A form the server accepts; each story case below spoils one field of a copy, so the code it
    // gets can only come from that field.
    const FormFields story{{"ChapterId", "1"}, {"StageId", "1"}, {"StageMode", "1"}, {"Members", "1001,0,0,0,0,0"}};
    const auto with = [&](const std::string& name, const std::string& value) {
        FormFields fields = story;
        fields.Set(name, value);
        return fields;
    };
    struct Case {
        const char* what;
        Kind kind;
        FormFields fields;
        int code;
    };
    // A form that cannot be read answers 106002: a field is missing, is not wholly a number, is
    // out of range or has the wrong count of cells. Readable forms that break a game rule get
    // their own codes: 107002 for the stage, 107004 for the team and 107000 for a result with no
    // battle open.
    const std::vector<Case> cases = {
        {"no form", Kind::BattleStart, {}, 106002},
        {"a stage id that is not a number", Kind::BattleStart, with("StageId", "1; DROP"), 106002},
        {"five cells", Kind::BattleStart, with("Members", "1001,0,0,0,0"), 106002},
        {"a negative cell", Kind::BattleStart, with("Members", "-1,0,0,0,0,0"), 106002},
        {"an unknown stage", Kind::BattleStart, with("StageId", "99"), 107002},
        {"a unit the player does not own", Kind::BattleStart, with("Members", "1001,9999,0,0,0,0"), 107004},
        {"the same unit twice", Kind::BattleStart, with("Members", "1001,1001,0,0,0,0"), 107004},
        {"an empty team", Kind::BattleStart, with("Members", "0,0,0,0,0,0"), 107004},
        {"a special start without members", Kind::SpecialBattleStart, {{"StageId", "1"}}, 106002},
        {"a survival start without the supporter fields",
         Kind::SurvivalBattleStart,
         {{"StageMode", "1"}, {"StageId", "1"}, {"Members", "1001,0,0,0,0,0"}},
         106002},
        {"a clear rank of 4",
         Kind::BattleResult,
         {{"ClearRank", "4"}, {"BattleSupporterFriendId", ""}, {"BattleSupporterSlot", "0"}},
         106002},
        {"boss values that are not numbers",
         Kind::EventBossBattleResult,
         {{"ClearRank", "1"}, {"EventId", "1"}, {"StageId", "1"}, {"BossValues", "1,x"}},
         106002},
        {"a result without a start",
         Kind::BattleResult,
         {{"ClearRank", "3"}, {"BattleSupporterFriendId", ""}, {"BattleSupporterSlot", "0"}},
         107000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto outcome = Send(c.kind, c.fields);
        EXPECT_EQ(outcome.failedCode, c.code) << outcome.message;
        // The connector gives up after a few errors in a row; an answer between resets it.
        ASSERT_TRUE(SignIn());
    }
    EXPECT_EQ(Stamina(), 50) << "no refused start took stamina";

    // A story start's result does not end another kind's battle.
    ASSERT_TRUE(StartStory({1001}));
    // The form itself is well made, so the refusal comes from the kind of the open battle alone.
    EXPECT_EQ(Send(Kind::SpecialBattleResult,
                   FormFields{{"ClearRank", "3"}, {"BattleSupporterFriendId", ""}, {"BattleSupporterSlot", "0"}})
                  .failedCode,
              107000);
    // The story battle is still open; its result is taken once.
    const FormFields won{{"ClearRank", "1"}, {"BattleSupporterFriendId", ""}, {"BattleSupporterSlot", "0"}};
    // An empty failedCode means success. This result closes the battle, which is why the identical
    // one after it is refused.
    EXPECT_FALSE(Send(Kind::BattleResult, won).failedCode);
    EXPECT_EQ(Send(Kind::BattleResult, won).failedCode, 107000);

    // Ten starts of 5 spend the 50 stamina; the eleventh is refused.
    for (int start = 1; start < 10; ++start) ASSERT_TRUE(StartStory({1001})) << start;
    // The start before the two results was the first of the ten and the loop adds nine: 50 - 10 *
    // 5 = 0. The loop sends no results, so a start is also accepted while an earlier battle is
    // still open.
    EXPECT_EQ(Stamina(), 0);
    // The same form with an owned unit and a known stage, so only the missing stamina can refuse
    // it.
    EXPECT_EQ(Send(Kind::BattleStart, story).failedCode, 107001);
}

} // namespace
} // namespace LocalServerTests
