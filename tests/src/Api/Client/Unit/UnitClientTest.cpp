// The unit growth, team save, equipment and bastion training requests against the
// API server on loopback: what each body sends and in which order, the success
// and failure actions, and the growth reports read from the updated unit table.

#include "tests/src/Api/Client/LoopbackClientsFixture.h"

#include "src/Api/Client/Unit/BastionApi.h"
#include "src/Api/Client/Unit/TeamApi.h"
#include "src/Api/Client/Unit/UnitApiConnector.h"
#include "src/Api/Client/Unit/UnitEquipmentApi.h"
#include "src/Data/User/BattleBase/BattleBaseTables.h"
#include "src/Data/User/Unit/UnitList.h"

#include "engine/base/Exceptions.h"

#include <functional>

namespace FeatureClientsB {
namespace {

using namespace Quarn::Api::Post;
using Quarn::Api::BastionApi;
using Quarn::Api::TeamApi;
using Quarn::Api::UnitEquipmentApi;
using Quarn::Api::Connector::UnitApiConnector;
using Quarn::Domain::User::BattleBase;
using Quarn::Domain::User::BattleStrategyAttack;
using Quarn::Domain::User::UnitList;

// What a growth request told its caller.
struct Told {
    // Success() and Exchanged() both count here, so a test that expects exactly one success also
    // catches a callback that runs twice.
    int succeeded = 0;
    int failed = 0;
    std::vector<std::int32_t> exchanged;

    // The closure holds `this`, so the Told has to outlive every frame that may still run it. The
    // tests declare it before the call and pump for the outcome while it is in scope.
    std::function<void()> Success() {
        return [this] { ++succeeded; };
    }
    std::function<void()> Failure() {
        return [this] { ++failed; };
    }
    // Stands in for Success() with Exchange, whose success action is handed a unit id. It counts
    // the success and keeps the id, so a test can check both.
    std::function<void(std::int32_t)> Exchanged() {
        return [this](std::int32_t unitId) {
            ++succeeded;
            exchanged.push_back(unitId);
        };
    }
};

// The player's current bastion levels, as the user tables hold them.
void SetBastionLevels(std::int32_t attack, std::int32_t charge, std::int32_t maxPointRate,
                      std::int32_t chargePointRate) {
    // The levels go in through Reflection, from response objects, so no request is needed to set
    // them. Only the levels named here are assigned.
    Quarn::Api::Response::User::BattleStrategyAttack strategy;
    strategy.AttackLevel = attack;
    strategy.ChargeLevel = charge;
    BattleStrategyAttack::Instance()->Reflection(strategy);
    // This helper takes the max rate before the charge rate, the reverse of the BastionLevelUpPost
    // constructor. SetBastionLevels(1, 1, 3, 2) means max 3 and charge 2, while
    // BastionLevelUpPost(1, 1, 2, 3) means charge 2 and max 3.
    Quarn::Api::Response::User::BattleBase base;
    base.MaxPointRateLevel = maxPointRate;
    base.ChargePointRateLevel = chargePointRate;
    BattleBase::Instance()->Reflection(base);
}

// Puts each id in the cell of the same index, zeros included, so the position in the array is the
// position in the team. The array has six elements whatever is listed: `{}` gives six zeros.
TeamDeckMembers Deck(std::int32_t teamId, std::string name, std::array<std::int32_t, 6> units) {
    TeamDeckMembers deck;
    deck.TeamId = teamId;
    deck.TeamName = std::move(name);
    for (std::size_t i = 0; i < units.size(); ++i) deck.TeamCellModels[i].UnitId = units[i];
    return deck;
}

// Gives each test an empty unit table and known bastion levels. The tables are reached through
// Instance() and outlive a test, so they are cleared on both sides of it.
class UnitClientTest : public ClientsTest {
protected:
    void SetUp() override {
        ClientsTest::SetUp();
        UnitList::Instance()->Clear();
        // The bastion cases are written against these levels: attack 1, attack charge 1, max rate
        // 2, charge rate 2. Changing them changes which fields the bodies contain.
        SetBastionLevels(1, 1, 2, 2);
    }
    // Empties the tables before the base fixture is taken down, the reverse of the order in SetUp.
    void TearDown() override {
        UnitList::Instance()->Clear();
        BattleBase::Instance()->Clear();
        BattleStrategyAttack::Instance()->Clear();
        ClientsTest::TearDown();
    }
};

// One row of a request table. `call` builds the post and the API object when it is run, not when
// the table is made, so a bastion body is compared with the levels of that moment. The success
// test writes `path` with its /v1/ prefix; the failure test writes it without and leaves `fields`
// empty.
struct GrowthCase {
    const char* name;
    std::function<void(Told&)> call;
    const char* path;
    Fields fields;
};

// Runs each row against a stubbed success and compares the whole field list, so a missing, extra
// or misplaced field fails the row. The API objects are temporaries that are gone when `call`
// returns, while the answer is pumped for afterwards.
TEST_F(UnitClientTest, EveryGrowthRequestPostsItsFieldsInOrder) {
    const std::vector<GrowthCase> cases = {
        {"rank up",
         [](Told& t) { UnitApiConnector().RankUp(UnitRankUpPost(1003, 4), t.Success(), t.Failure()); },
         "/v1/Unit/RankUp",
         {{"UnitId", "1003"}, {"Rank", "4"}}},
        {"level up",
         [](Told& t) { UnitApiConnector().LevelUp(UnitLevelUpPost(1003, 25), t.Success(), t.Failure()); },
         "/v1/Unit/LevelUp",
         {{"UnitId", "1003"}, {"Level", "25"}}},
        {"skill level up",
         [](Told& t) { UnitApiConnector().SkillLevelUp(UnitSkillLevelUpPost(1003, 2, 5), t.Success(), t.Failure()); },
         "/v1/Unit/SkillLevelUp",
         {{"UnitId", "1003"}, {"SkillNumber", "2"}, {"Level", "5"}}},
        {"rarity up",
         [](Told& t) { UnitApiConnector().RarityUp(UnitRarityUpPost(1003), t.Success(), t.Failure()); },
         "/v1/Unit/RarityUp",
         {{"UnitId", "1003"}}},
        {"exchange",
         [](Told& t) { UnitApiConnector().Exchange(UnitExchangePost(1050), t.Exchanged(), t.Failure()); },
         "/v1/Unit/Exchange",
         {{"UnitId", "1050"}}},
        {"batch with level, skills and slots",
         [](Told& t) {
             // Each skill entry becomes a field of its own with the key in its name: {1, 4} is
             // sent as SkillNumber1=4. The slots are joined into one field, "2,5", which goes
             // ahead of the level although it is the last argument.
             UnitApiConnector().SimpleLevelUp(SimpleLevelUpPost(1003, 25, {{1, 4}, {3, 2}}, {2, 5}), t.Success(),
                                              t.Failure());
         },
         "/v1/Unit/SimpleLevelUp",
         {{"UnitId", "1003"},
          {"EquipmentSlots", "2,5"},
          {"UnitLevel", "25"},
          {"SkillNumber1", "4"},
          {"SkillNumber3", "2"}}},
        {"batch that only equipped slot 6",
         [](Told& t) {
             // A unit level of 0 leaves UnitLevel out, and an empty skill map adds no SkillNumber
             // field, so only the unit and its slots are sent.
             UnitApiConnector().SimpleLevelUp(SimpleLevelUpPost(1003, 0, {}, {6}), t.Success(), t.Failure());
         },
         "/v1/Unit/SimpleLevelUp",
         {{"UnitId", "1003"}, {"EquipmentSlots", "6"}}},
        {"batch without equipment, skills in the order raised",
         [](Told& t) {
             // Skills keep the order they were listed in, 3 before 1, so the map must not sort its
             // keys. An empty slot list is still sent, as an empty EquipmentSlots, unlike a level
             // of 0.
             UnitApiConnector().SimpleLevelUp(SimpleLevelUpPost(1003, 30, {{3, 6}, {1, 2}}, {}), t.Success(),
                                              t.Failure());
         },
         "/v1/Unit/SimpleLevelUp",
         {{"UnitId", "1003"},
          {"EquipmentSlots", ""},
          {"UnitLevel", "30"},
          {"SkillNumber3", "6"},
          {"SkillNumber1", "2"}}},
        {"team save",
         [](Told& t) {
             // The name holds a space, an ampersand and an equals sign, which would alter or split
             // a form body if sent unescaped. It has to arrive as one whole value.
             TeamApi().Save(TeamUpdatePost(Deck(2, "Vanguard & Co=1", {1001, 1004, 0, 0, 0, 0})), t.Success(),
                            t.Failure());
         },
         "/v1/Team/Update",
         {{"TeamId", "2"}, {"Members", "1001,1004,0,0,0,0"}, {"Name", "Vanguard & Co=1"}}},
        {"team cleared and unnamed",
         [](Told& t) {
             // Clearing a team still sends all three fields: six zeros for the members and an
             // empty name, neither of them left out.
             TeamApi().Save(TeamUpdatePost(Deck(5, "", {0, 0, 0, 0, 0, 0})), t.Success(), t.Failure());
         },
         "/v1/Team/Update",
         {{"TeamId", "5"}, {"Members", "0,0,0,0,0,0"}, {"Name", ""}}},
        {"equip",
         [](Told& t) {
             UnitEquipmentApi().ExecuteEquip(UnitEquipmentPost(1003, {1, 3}), t.Success(), t.Failure());
         },
         "/v1/Unit/Equip",
         {{"UnitId", "1003"}, {"EquipmentSlots", "1,3"}}},
        {"bastion",
         [](Told& t) { BastionApi().ExecuteLevelUp(BastionLevelUpPost(1, 1, 2, 3), t.Success(), t.Failure()); },
         "/v1/BastionLevelUp",
         {{"BaseMaxPointRateLevel", "3"}}},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reply takes the route without its prefix. substr(4) drops the four characters "/v1/", so
        // "/v1/Unit/RankUp" becomes "Unit/RankUp".
        Reply(std::string(c.path).substr(4), Fixture("bare_envelope.json"));
        // The server's list grows from row to row, so each row counts from where it starts.
        // Exactly one more rules out both an unsent and a doubled request.
        const std::size_t before = api->Requests().size();
        Told told;
        // The bastion row depends on the levels from SetUp: its arguments differ from them only in
        // the max rate, 3 against 2, so a single field is expected.
        c.call(told);
        PumpUntilIdle();

        const auto requests = api->Requests();
        // An assertion rather than an expectation, because back() on an empty list would be
        // undefined.
        ASSERT_EQ(requests.size(), before + 1);
        const TestSupport::LoopbackRequest& request = requests.back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, c.path);
        EXPECT_EQ(SentFields(request), c.fields);
        ExpectIdentityHeaders(request);
        EXPECT_EQ(told.succeeded, 1);
        EXPECT_EQ(told.failed, 0);
    }
}

// The constructor takes the base charge-point-rate level before the max-point-rate
// level; the form writes max before charge, and only what changed.
TEST_F(UnitClientTest, TheBastionBodySendsOnlyChangedLevelsInItsOwnOrder) {
    struct BastionCase {
        const char* name;
        std::array<std::int32_t, 4> chosen; // attack, attack charge, base charge rate, base max rate
        Fields fields;
    };
    // Current: attack 1, attack charge 1, base max rate 2, base charge rate 2.
    const std::vector<BastionCase> cases = {
        {"only the max point rate", {1, 1, 2, 3}, {{"BaseMaxPointRateLevel", "3"}}},
        {"only the charge point rate", {1, 1, 5, 2}, {{"BaseChargePointRateLevel", "5"}}},
        {"all four",
         {2, 3, 4, 5},
         {{"StrategyAttackLevel", "2"},
          {"StrategyAttackChargeLevel", "3"},
          {"BaseMaxPointRateLevel", "5"},
          {"BaseChargePointRateLevel", "4"}}},
        {"the strategy attack charge", {1, 4, 2, 2}, {{"StrategyAttackChargeLevel", "4"}}},
        {"nothing changed", {1, 1, 2, 2}, {}},
    };
    for (const BastionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The values go in by constructor position. In "all four", {2, 3, 4, 5}, the third value 4
        // is the charge rate and the fourth value 5 the max rate, so the body holds max 5 and then
        // charge 4.
        const BastionLevelUpPost post(c.chosen[0], c.chosen[1], c.chosen[2], c.chosen[3]);
        const Quarn::Api::FormFields sent = post.GetPostData();
        EXPECT_EQ(Fields(sent.begin(), sent.end()), c.fields);
        // NeedApiConnect tells whether the body has anything to send. Only the row that repeats
        // the current levels gives false.
        EXPECT_EQ(post.NeedApiConnect(), !c.fields.empty());
    }

    // The comparison is with the levels when the body is made.
    const BastionLevelUpPost made(1, 1, 2, 3);
    // `made` found max 3 against a current 2 and keeps that difference when the table moves to 3.
    // A post built now from the same arguments finds nothing changed.
    SetBastionLevels(1, 1, 3, 2);
    EXPECT_TRUE(made.NeedApiConnect());
    EXPECT_FALSE(BastionLevelUpPost(1, 1, 2, 3).NeedApiConnect());
}

TEST_F(UnitClientTest, TheStrengtheningBatchReadsBackWhatItSends) {
    const SimpleLevelUpPost post(1003, 25, {{1, 4}, {3, 2}}, {2, 5});
    EXPECT_EQ(post.UnitId(), 1003);
    EXPECT_EQ(post.UnitLevel(), 25);
    EXPECT_EQ(post.SkillLevelDict(), (SkillLevelMap{{1, 4}, {3, 2}}));
    // The slots are read back as the joined text that is sent, not as the list passed in.
    EXPECT_EQ(post.EquipmentSlots(), "2,5");
    EXPECT_EQ(post.GetPostData(), post.GetPostData()) << "the same fields every time";
    // Key 2 is listed twice with different levels. The constructor throws instead of silently
    // keeping one of them.
    EXPECT_THROW(SimpleLevelUpPost(1003, 25, {{2, 4}, {2, 5}}, {}), Engine::DuplicateKeyException);

    // Zeros between the members are kept, so 1009 stays in the sixth place instead of moving up.
    const TeamUpdatePost team(Deck(3, "B", {1001, 0, 1004, 0, 0, 1009}));
    EXPECT_EQ(team.TeamId(), 3);
    EXPECT_EQ(team.TeamName(), "B");
    EXPECT_EQ(team.Members(), (std::vector<std::int32_t>{1001, 0, 1004, 0, 0, 1009}));
    EXPECT_EQ(UnitEquipmentPost(7, {}).EquipmentSlots(), "");
}

TEST_F(UnitClientTest, GrowthReportsFollowTheCallersActionWithTheUpdatedUnit) {
    // Rank: the body's values.
    Reply("Unit/RankUp", Fixture("bare_envelope.json"));
    // One Told serves all three requests, so the count at the end adds up to 3.
    Told told;
    UnitApiConnector().RankUp(
        UnitRankUpPost(1003, 4),
        [&] {
            ++told.succeeded;
            // The report must come after the caller's action, so none may exist while the action
            // runs.
            EXPECT_TRUE(analytics->reports.empty());
        },
        nullptr);
    PumpUntilIdle();
    // The unit table is still empty here, yet the report is sent: the unit and rank are those of
    // the post, and no lookup is needed.
    EXPECT_EQ(analytics->reports, std::vector<std::string>{"UnitRankUp(1003,4)"});

    // Rarity: the new rarity, from the unit table the delta has just updated.
    analytics->reports.clear();
    Reply("Unit/RarityUp", Fixture("rarity_up.json"));
    UnitApiConnector().RarityUp(
        UnitRarityUpPost(1003),
        [&] {
            ++told.succeeded;
            // A failed assertion leaves only this lambda; the test itself would go on to the
            // report check.
            ASSERT_TRUE(UnitList::Instance()->GetUnit(1003)) << "the delta came first";
        },
        nullptr);
    PumpUntilIdle();
    // The post names only unit 1003, so the 5 can only have come with the answer.
    EXPECT_EQ(analytics->reports, std::vector<std::string>{"UnitRarityUp(1003,5)"});

    // Exchange: the new unit, its rarity and its rank, in that order.
    analytics->reports.clear();
    Reply("Unit/Exchange", Fixture("exchange.json"));
    UnitApiConnector().Exchange(UnitExchangePost(1050), told.Exchanged(), nullptr);
    PumpUntilIdle();
    EXPECT_EQ(told.exchanged, std::vector<std::int32_t>{1050});
    EXPECT_EQ(analytics->reports,
              (std::vector<std::string>{"NewGetUnit(1050)", "UnitRarityUp(1050,3)", "UnitRankUp(1050,1)"}));
    // One success from each request: the two lambdas above and Exchanged().
    EXPECT_EQ(told.succeeded, 3);
}

// Both answers succeed but bring no unit. The reports need the rarity or rank from the table, so
// they are dropped, while the callers are still told of their success.
TEST_F(UnitClientTest, WithoutTheUnitInTheTableNoGrowthReportIsSent) {
    Reply("Unit/RarityUp", Fixture("bare_envelope.json"));
    Reply("Unit/Exchange", Fixture("bare_envelope.json"));
    Told told;
    UnitApiConnector().RarityUp(UnitRarityUpPost(1003), told.Success(), nullptr);
    UnitApiConnector().Exchange(UnitExchangePost(1050), told.Exchanged(), nullptr);
    // Both requests are queued before any frame is pumped, so this one call covers the two
    // answers.
    PumpUntilIdle();
    EXPECT_EQ(told.succeeded, 2);
    EXPECT_EQ(told.exchanged, std::vector<std::int32_t>{1050});
    EXPECT_TRUE(analytics->reports.empty());
}

// Checks the same outcome for each API class: the failure action runs once, the success action
// never, and the one dialog is the connector's.
TEST_F(UnitClientTest, AFailedGrowthRequestTellsTheCallerAndLeavesTheDialogToTheConnector) {
    const std::vector<GrowthCase> cases = {
        {"rank up",
         [](Told& t) { UnitApiConnector().RankUp(UnitRankUpPost(1003, 4), t.Success(), t.Failure()); },
         "Unit/RankUp",
         {}},
        {"exchange",
         [](Told& t) { UnitApiConnector().Exchange(UnitExchangePost(1050), t.Exchanged(), t.Failure()); },
         "Unit/Exchange",
         {}},
        {"batch",
         [](Told& t) {
             UnitApiConnector().SimpleLevelUp(SimpleLevelUpPost(1003, 2, {}, {}), t.Success(), t.Failure());
         },
         "Unit/SimpleLevelUp",
         {}},
        {"team",
         [](Told& t) { TeamApi().Save(TeamUpdatePost(Deck(1, "A", {})), t.Success(), t.Failure()); },
         "Team/Update",
         {}},
        {"equip",
         [](Told& t) { UnitEquipmentApi().ExecuteEquip(UnitEquipmentPost(1003, {1}), t.Success(), t.Failure()); },
         "Unit/Equip",
         {}},
        {"bastion",
         [](Told& t) { BastionApi().ExecuteLevelUp(BastionLevelUpPost(2, 1, 2, 2), t.Success(), t.Failure()); },
         "BastionLevelUp",
         {}},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(c.name);
        connector->ClearConnectAll(true); // each case a first failure, far from the quit limit
        // These paths already lack the /v1/ prefix, so they go to Reply as they stand.
        Reply(c.path, ApiTests::Envelope(119003, "not enough"));
        const std::size_t dialogs = modal->Count();
        Told told;
        c.call(told);
        // Waits for the dialog rather than for an idle connector, as the failure leaves a dialog
        // that only the test closes.
        PumpUntilDialogs(dialogs + 1);
        EXPECT_EQ(told.failed, 1);
        EXPECT_EQ(told.succeeded, 0);
        EXPECT_EQ(modal->LastTitle(), Text(ApiTests::Key::ConnectionErrorTitle));
        // Closed before the next row, so that no dialog of this row is still open when that row
        // fails.
        modal->CloseLast();
    }
    // Checked once after all the rows: none of the failures may have left a growth report.
    EXPECT_TRUE(analytics->reports.empty());
}

} // namespace
} // namespace FeatureClientsB
