// The end of a battle: what is posted for each quest kind and outcome through
// the real battle result client (to a loopback API server), which dialog opens
// with what, and the lose analytics.

#include "tests/src/Battle/Engine/Scene/ResultPostExpectations.h"

#include "src/Battle/Engine/Bastion/Bastion.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Judge/IBattleJudge.h"
#include "src/Battle/Engine/Scene/BattleResultSubmission.h"
#include "src/Battle/Engine/UnitData/BattleUnitData.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"
#include "src/Battle/Engine/Watcher/IBossHpWatcher.h"
#include "src/Battle/Engine/Watcher/IUnitDeadWatcher.h"
#include "src/Battle/Presentation/Model/BattleEnemy.h"
#include "src/Battle/Presentation/Translator/BattleResultTranslator.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Supporter/SupporterData.h"
#include "src/Data/Unit/UnitData.h"
#include "src/Data/Unit/UnitDataFactory.h"
#include "src/Domain/Team/Model/ITeamDeckModel.h"
#include "tests/support/BattleSceneFixture.h"

#include "engine/rx/Subject.h"

#include <map>
#include <optional>

namespace ClientsATests {
namespace {

using AppBattle::BattleResultSubmission;
using Kind = Quarn::Domain::QuestSelect::Data::QuestGroupType::eQuestGroupType;
using Mode = Quarn::Domain::QuestSelect::Data::StageMode;

// A quest of any kind; for event and event-boss quests it is the event stage too.
class Quest final : public Quarn::Domain::QuestSelect::Model::IEventStageModel {
public:
    // The mode comes in as a plain number and is cast on reading, so a test can use values without
    // naming an enumerator.
    Quest(Kind type, std::int32_t chapterId, std::int32_t stageId, std::int32_t mode, std::int32_t eventId)
        : m_Type(type), m_ChapterId(chapterId), m_StageId(stageId), m_Mode(mode), m_EventId(eventId) {}
    Kind QuestType() const override { return m_Type; }
    std::int32_t ChapterId() const override { return m_ChapterId; }
    std::int32_t StageId() const override { return m_StageId; }
    Mode StageMode() const override { return static_cast<Mode>(m_Mode); }
    std::int32_t EventId() const override { return m_EventId; }
    // Ignored, so a quest keeps the values it was built with through a whole case.
    void UpdateClearRank(std::int32_t) override {}
    const Quarn::Domain::MasterModel::IStages& IStages() const override { return m_Stage; }
    const Quarn::Domain::MasterModel::EventStagesData& EventStage() const override { return m_EventStage; }

private:
    Kind m_Type;
    std::int32_t m_ChapterId, m_StageId, m_Mode, m_EventId;
    Quarn::Domain::MasterModel::StagesData m_Stage;
    Quarn::Domain::MasterModel::EventStagesData m_EventStage;
};

class Cell final : public Quarn::Model::Chara::IUnitCellModel {
public:
    // An id of 0 with a null unit makes the empty slot that HandOff puts in the middle of the
    // deck.
    Cell(std::int32_t unitId, std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unit)
        : m_UnitId(unitId), m_Unit(std::move(unit)) {}
    std::int32_t UnitId() const override { return m_UnitId; }
    std::shared_ptr<const Quarn::Domain::Chara::IUnitData> UnitData() const override { return m_Unit; }

private:
    std::int32_t m_UnitId;
    std::shared_ptr<const Quarn::Domain::Chara::IUnitData> m_Unit;
};

class Deck final : public Quarn::Domain::Team::Model::ITeamDeckModel {
public:
    using Cells = std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>>;
    // The supporter is reachable in two ways, through Supporter() and as one of the cells. HandOff
    // passes the same object to both, so code that compares the pointers can tell which cell is
    // the borrowed unit.
    Deck(Cells cells, std::shared_ptr<const Quarn::Domain::Chara::ISupporterData> supporter)
        : m_Cells(std::move(cells)), m_Supporter(std::move(supporter)) {}
    const Cells& TeamCellModels() const override { return m_Cells; }
    std::shared_ptr<const Quarn::Domain::Chara::ISupporterData> Supporter() const override { return m_Supporter; }

private:
    Cells m_Cells;
    std::shared_ptr<const Quarn::Domain::Chara::ISupporterData> m_Supporter;
};

// A judge whose verdict is already in: IsJudged() is true from the start and IsLose() is the exact
// opposite of IsWin(), so `win` alone decides the outcome. The two subjects exist to satisfy the
// interface and are not fired by these tests.
class Judge final : public AppBattle::IBattleJudge {
public:
    bool IsWin() const override { return win; }
    bool IsLose() const override { return !win; }
    bool IsJudged() const override { return true; }
    Rx::Observable<bool> OnJudged() const override { return judged; }
    Rx::Observable<Rx::Unit> OnContinue() const override { return continued; }
    void Continue() override {}
    bool win = true;
    Rx::Subject<bool> judged;
    Rx::Subject<Rx::Unit> continued;
};

// Hands out fixed damage figures in place of watching a fight. SetBosses fills `watchers`, and
// their order is the order in which the expected BossValues list the damage.
class BossWatcher final : public AppBattle::IBossHpWatcher {
public:
    class Watcher final : public IWatcher {
    public:
        Watcher(std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy> enemy, std::int32_t damaged)
            : m_Enemy(std::move(enemy)), m_Damaged(damaged) {}
        std::int32_t Damaged() const override { return m_Damaged; }
        std::int32_t BeforeDamage() const override { return 0; }
        const std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy>& Enemy() const override {
            return m_Enemy;
        }

    private:
        std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy> m_Enemy;
        std::int32_t m_Damaged;
    };
    std::vector<std::shared_ptr<IWatcher>> Watchers() const override { return watchers; }
    // Lookup by id finds nothing and clears the out parameter; the damage is available through
    // Watchers() alone.
    bool TryGet(std::int32_t, std::shared_ptr<IWatcher>& watcher) const override {
        watcher = nullptr;
        return false;
    }
    void Initialize(std::shared_ptr<const Quarn::Domain::User::IBossStageBattle>) override {}
    std::vector<std::shared_ptr<IWatcher>> watchers;
};

// The list of fallen units is set directly by the test. It matters for a survival win, where the
// expected LockMembers is exactly this list.
class DeadWatcher final : public AppBattle::IUnitDeadWatcher {
public:
    void Initialize() override {}
    const std::vector<std::int32_t>& DeadUnitList() const override { return dead; }
    bool IsDeadSupporter() const override { return deadSupporter; }
    void SetIsDeadSupporter(bool value) override { deadSupporter = value; }
    std::vector<std::int32_t> dead;
    bool deadSupporter = false;
};

// The enemy sheets by stage-enemy row id.
class Sheets final : public AppBattle::IUnitDataProvider {
public:
    std::shared_ptr<AppBattle::IBattleUnitData> GetAlly(std::int32_t) const override { return nullptr; }
    // An id without a sheet gives null, so callers must stay with the boss rows that HandOff has
    // entered.
    std::shared_ptr<AppBattle::IBattleUnitData> GetEnemy(std::int32_t id) const override {
        const auto found = enemies.find(id);
        return found == enemies.end() ? nullptr : found->second;
    }
    const AppBattle::SheetMap& Allies() const override { return allies; }
    const AppBattle::SheetMap& Enemies() const override { return enemies; }
    std::shared_ptr<AppBattle::IBattleUnitData> Supporter() const override { return nullptr; }
    AppBattle::SheetMap allies, enemies;
};

// A boss that is down reports 1000 damage and one left standing 999, which puts the cases right at
// the edge of counting as beaten.
constexpr std::int32_t kBossMaxHp = 1000;

// A boss's damage at the end of the battle.
enum class Boss { Down, Standing };

// One row of the big table: the inputs up to `bosses`, then what must be seen from outside. The
// rows are filled by position, so a new field has to be added to all of them in the same place.
struct Case {
    const char* name;
    Kind kind;
    bool win;
    // The Bastion's hit points; none without a Bastion.
    std::optional<int> bastionHp;
    bool supporter;
    // Sets both how many boss rows the stage gets and the damage of each; an empty list gives a
    // stage without bosses.
    std::vector<Boss> bosses;
    // The result path posted to; empty when nothing is posted.
    std::string path;
    FieldList fields;
    // The end dialog as the recording neighbours name it.
    std::string dialog;
    // Whether exactly one LoseStage report is expected; otherwise there must be none.
    bool loseAnalytics;
};

class BattleResultSubmissionTest : public ClientsTest {
protected:
    // The master rows describe unit 1003, which HandOff uses as the supporter. All five endpoints
    // give the same answer, so a difference between cases comes from the request or the choice of
    // dialog and not from the reply.
    void SetUp() override {
        ClientsTest::SetUp();
        LoadRows("Units", R"([{"Id": 1, "UnitId": 1003, "Name": "A", "InitialRarity": 1, "UnitGroupId": 103,
                              "ImageName": "1003", "IsShow": 1}])");
        LoadRows("UnitRarityStatuses", R"([{"Id": 1, "UnitId": 1003, "Rarity": 4, "Cost": 3, "WalkSpeed": 1.5,
                                           "MaxHp": 1000, "Attack": 100}])");
        AnswerApi("Stage/BattleResult", Fixture("battle_result.json"));
        AnswerApi("Stage/Event/BattleResult", Fixture("battle_result.json"));
        AnswerApi("Stage/Special/BattleResult", Fixture("battle_result.json"));
        AnswerApi("Stage/Event/Boss/BattleResult", Fixture("battle_result.json"));
        AnswerApi("Stage/Survival/BattleResult", Fixture("battle_result.json"));
    }

    // Returns void because the ASSERT macros need it. A failed assertion leaves this helper and
    // marks the test as failed, but does not by itself stop SetUp.
    static void LoadRows(const char* table, const std::string& json) {
        App::IMasterTable* found = App::MasterTableRegistry::Find(table);
        ASSERT_NE(found, nullptr) << table;
        ASSERT_TRUE(found->LoadLocalData(json)) << table;
    }

    // The hand-off of a battle of that kind: chapter 4, stage 7, mode 2, event 9;
    // a deck of 1001, an empty cell, 1004, the supporter 1003 (when asked) and
    // 1006. Returns the quest (null for Kind::None).
    std::shared_ptr<Quest> HandOff(Kind kind, bool withSupporter, std::size_t bosses) {
        // The four numbers all differ, so a field filled from the wrong one shows up in the posted
        // body or the analytics values.
        std::shared_ptr<Quest> quest = kind == Kind::None ? nullptr : std::make_shared<Quest>(kind, 4, 7, 2, 9);
        const bool isEvent = kind == Kind::Event || kind == Kind::EventBoss;
        // One row without the boss flag comes first, so a battle with no bosses still has an enemy
        // and code that walks the rows must skip some.
        std::vector<TestSupport::EnemyRow> rows{{1}};
        for (std::size_t i = 0; i < bosses; ++i) rows.push_back({1, 1, true});
        auto& handOff = BattleDataController::Instance();
        using Quarn::Domain::MasterModel::VictoryCondition;
        // For both event kinds the same object serves as quest and event stage, which lets a test
        // compare either of them with the returned pointer.
        handOff.SetStage(TestSupport::MakeStage(1, bosses ? VictoryCondition::BossAssault : VictoryCondition::Assault),
                         TestSupport::MakeEnemies(rows), quest, isEvent ? quest : nullptr);

        std::shared_ptr<const Quarn::Domain::Chara::ISupporterData> supporter;
        if (withSupporter) supporter = TestSupport::MakeSupporter(4);
        const auto own = std::make_shared<Quarn::Domain::Chara::UnitData>();
        Deck::Cells cells{std::make_shared<Cell>(1001, own), std::make_shared<Cell>(0, nullptr),
                          std::make_shared<Cell>(1004, own)};
        // The supporter goes in before the last unit, not at the end. A list of the player's own
        // units must step over it and go on to 1006, giving "1001,1004,1006".
        if (supporter) cells.push_back(std::make_shared<Cell>(1003, supporter));
        cells.push_back(std::make_shared<Cell>(1006, own));
        handOff.SetTeam(std::make_shared<Deck>(cells, supporter));

        // Boss sheets of kBossMaxHp base hit points, one per boss row.
        sheets->enemies.clear();
        bossWatcher->watchers.clear();
        // Read back from the hand-off after SetStage, because the sheets need the row ids that the
        // stage's enemies really have.
        for (const auto& enemy : handOff.StageEnemies()) {
            if (!enemy->IsBoss()) continue;
            auto row = std::make_shared<Quarn::Domain::MasterModel::UnitEnemiesData>();
            row->UnitId = enemy->EnemyId();
            row->MaxHp = kBossMaxHp;
            // Keyed by the stage row's Id(), while the unit inside carries EnemyId(). Two bosses
            // of the same enemy therefore still get a sheet each.
            sheets->enemies[enemy->Id()] = std::make_shared<AppBattle::BattleUnitData>(
                Quarn::Domain::Chara::UnitDataFactory::GetEnemyUnit(row, 1));
        }
        return quest;
    }

    // The boss watchers: a boss down has taken its sheet's hit points, one
    // standing one hit point less.
    void SetBosses(const std::vector<Boss>& bosses) {
        // Run this after HandOff, which stores the enemies and creates the sheets read here. `i`
        // counts bosses and not rows, so the ordinary enemy uses up no entry of the list.
        std::size_t i = 0;
        for (const auto& enemy : BattleDataController::Instance().StageEnemies()) {
            if (!enemy->IsBoss() || i >= bosses.size()) continue;
            // Taken from the finished sheet instead of kBossMaxHp, so the edge stays at one hit
            // point even if building the unit changes the base value.
            const std::int32_t maxHp = sheets->GetEnemy(enemy->Id())->MaxHp();
            bossWatcher->watchers.push_back(
                std::make_shared<BossWatcher::Watcher>(enemy, bosses[i++] == Boss::Down ? maxHp : maxHp - 1));
        }
    }

    // Builds a fresh submission over the shared doubles. The Bastion is passed as a function that
    // reads the member when called, so the submission sees the current one; because the function
    // holds `this`, the submission must not outlive the fixture.
    std::unique_ptr<BattleResultSubmission> Submission() {
        return std::make_unique<BattleResultSubmission>(BattleResultSubmission::Services{
            judge, recording, std::make_shared<Quarn::Domain::Battle::Translator::BattleResultTranslator>(), sheets,
            bossWatcher, deadWatcher, [this] { return bastion; }});
    }

    // Other reports may be recorded beside the lose report, so they are filtered by name before
    // counting.
    std::vector<Report> LoseReports() const {
        std::vector<Report> found;
        for (const Report& report : analytics->reports) {
            if (report.name == "LoseStage") found.push_back(report);
        }
        return found;
    }

    // Must stay above `recording`, which receives it in its constructor: members are initialised
    // in the order of their declaration.
    TestSupport::BattleCallLog calls;
    std::shared_ptr<TestSupport::RecordingBattleNeighbours> recording =
        std::make_shared<TestSupport::RecordingBattleNeighbours>(calls);
    std::shared_ptr<Judge> judge = std::make_shared<Judge>();
    std::shared_ptr<Sheets> sheets = std::make_shared<Sheets>();
    std::shared_ptr<BossWatcher> bossWatcher = std::make_shared<BossWatcher>();
    std::shared_ptr<DeadWatcher> deadWatcher = std::make_shared<DeadWatcher>();
    // Null until a test sets it, which stands for a battle without a Bastion.
    AppBattle::BastionPtr bastion;
};

// The clear rank is the 2 hit points left on the Bastion, and the friend id and slot come from the
// supporter.
const FieldList kStoryWith2{{"ClearRank", "2"}, {"BattleSupporterFriendId", "124000777"}, {"BattleSupporterSlot", "2"}};
// Shared by two wins that cannot take their rank from remaining hit points: one with 0 left and
// one without a Bastion. Both post 1, and without a supporter the id is empty and the slot 0.
const FieldList kRank1NoSupporter{{"ClearRank", "1"}, {"BattleSupporterFriendId", ""}, {"BattleSupporterSlot", "0"}};

TEST_F(BattleResultSubmissionTest, EachQuestKindAndOutcomePostsItsBodyAndOpensItsDialog) {
    // A win posts the Bastion's hit points as its rank, but at least 1: with 0 left the body says
    // 1 while the dialog still gets 0. Story, event and special losses post nothing. Event-boss
    // and survival losses do post, with rank 1 if all bosses are down and 0 otherwise, so damage
    // of 1000,1000 gives 1 and 1000,999 gives 0. A survival loss locks the player's whole team,
    // and the supporter if there is one.
    const std::vector<Case> cases = {
        {"a story win with 2 HP left",
         Kind::Story,
         true,
         2,
         true,
         {},
         "Stage/BattleResult",
         kStoryWith2,
         "dialog.Result 2",
         false},
        {"a story win decided in the frame the Bastion died",
         Kind::Story,
         true,
         0,
         false,
         {},
         "Stage/BattleResult",
         kRank1NoSupporter,
         "dialog.Result 0",
         false},
        {"an event win",
         Kind::Event,
         true,
         2,
         true,
         {},
         "Stage/Event/BattleResult",
         kStoryWith2,
         "dialog.Result 2",
         false},
        {"a special win",
         Kind::Special,
         true,
         2,
         true,
         {},
         "Stage/Special/BattleResult",
         kStoryWith2,
         "dialog.Result 2",
         false},
        {"a story loss", Kind::Story, false, 0, true, {}, "", {}, "dialog.Lose", true},
        {"an event loss", Kind::Event, false, 0, true, {}, "", {}, "dialog.Lose", true},
        {"a special loss", Kind::Special, false, 0, true, {}, "", {}, "dialog.Lose", true},
        {"an event-boss win",
         Kind::EventBoss,
         true,
         3,
         false,
         {Boss::Down, Boss::Down},
         "Stage/Event/Boss/BattleResult",
         {{"ClearRank", "3"}, {"EventId", "9"}, {"StageId", "7"}, {"BossValues", "1000,1000"}},
         "dialog.EventBossResult 3",
         false},
        {"an event-boss loss with every boss down",
         Kind::EventBoss,
         false,
         0,
         false,
         {Boss::Down, Boss::Down},
         "Stage/Event/Boss/BattleResult",
         {{"ClearRank", "1"}, {"EventId", "9"}, {"StageId", "7"}, {"BossValues", "1000,1000"}},
         "dialog.EventBossResult 0",
         true},
        {"an event-boss loss with a boss one hit point short",
         Kind::EventBoss,
         false,
         0,
         false,
         {Boss::Down, Boss::Standing},
         "Stage/Event/Boss/BattleResult",
         {{"ClearRank", "0"}, {"EventId", "9"}, {"StageId", "7"}, {"BossValues", "1000,999"}},
         "dialog.EventBossResult 0",
         true},
        {"a survival win: the watcher's fallen",
         Kind::Survival,
         true,
         2,
         true,
         {Boss::Standing},
         "Stage/Survival/BattleResult",
         {{"ClearRank", "2"},
          {"BossValues", "999"},
          {"LockMembers", "1004"},
          {"BattleSupporterFriendId", "124000777"},
          {"BattleSupporterSlot", "2"},
          {"IsLockBattleSupport", "0"}},
         "survival.Result 2",
         false},
        {"a survival loss: every unit but the supporter, and the supporter",
         Kind::Survival,
         false,
         0,
         true,
         {Boss::Standing},
         "Stage/Survival/BattleResult",
         {{"ClearRank", "0"},
          {"BossValues", "999"},
          {"LockMembers", "1001,1004,1006"},
          {"BattleSupporterFriendId", "124000777"},
          {"BattleSupporterSlot", "2"},
          {"IsLockBattleSupport", "1"}},
         "survival.Result 0",
         true},
        // Kept: with no watched boss every boss counts as down.
        {"a lost survival battle without bosses",
         Kind::Survival,
         false,
         0,
         false,
         {},
         "Stage/Survival/BattleResult",
         {{"ClearRank", "1"},
          {"BossValues", ""},
          {"LockMembers", "1001,1004,1006"},
          {"BattleSupporterFriendId", ""},
          {"BattleSupporterSlot", "0"},
          {"IsLockBattleSupport", "0"}},
         "survival.Result 0",
         true},
        {"a win without Bastion",
         Kind::Story,
         true,
         std::nullopt,
         false,
         {},
         "Stage/BattleResult",
         kRank1NoSupporter,
         "dialog.Result 1",
         false},
        {"a win without quest", Kind::None, true, 3, false, {}, "", {}, "dialog.Result 3 without result", false},
        {"a loss without quest", Kind::None, false, 0, false, {}, "", {}, "dialog.Lose", false},
        {"a win of an unknown quest kind",
         static_cast<Kind>(9),
         true,
         3,
         false,
         {},
         "",
         {},
         "dialog.Result 3 without result",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls and reports are kept from row to row, and the checks below compare complete lists
        // and counts, so both start empty.
        calls.calls.clear();
        analytics->reports.clear();
        // API requests are not cleared; this count marks where the ones of this row begin.
        const std::size_t before = ApiRequests().size();
        // The hand-off comes first because SetBosses reads its enemies and sheets.
        const auto quest = HandOff(c.kind, c.supporter, c.bosses.size());
        SetBosses(c.bosses);
        // The same for all rows on purpose. A survival win posts just 1004, while a survival loss
        // posts three units and a locked supporter although the watcher names one unit and no
        // supporter.
        deadWatcher->dead = {1004};
        deadWatcher->deadSupporter = false;
        judge->win = c.win;
        bastion = nullptr;
        if (c.bastionHp) {
            auto made = std::make_shared<AppBattle::Bastion>();
            // Counts down from the starting hit points, relying on each Damage() to take one. A
            // target at or above the start leaves the Bastion untouched.
            for (int hp = made->NowHp(); hp > *c.bastionHp; --hp) made->Damage();
            bastion = made;
        }

        // Held in a variable so that it is still alive when the answer arrives during the pump;
        // once it is gone, an answer opens no dialog.
        const auto submission = Submission();
        submission->OpenResultModal();
        PumpUntilIdle();

        ExpectPosted(ApiRequests(), before, c.path, c.fields);
        // Compares the full list, so a second dialog or any other recorded call fails as well as a
        // wrong one.
        EXPECT_EQ(calls.Names(), std::vector<std::string>{c.dialog});
        // Without a post there is no answer to translate, and `endResult` could still be that of
        // an earlier row.
        if (!c.path.empty()) {
            ASSERT_TRUE(recording->endResult);
            EXPECT_EQ(recording->endResult->Coin(), 1800) << "the answer's result, translated";
            EXPECT_EQ(recording->endResult->QuestModel(), quest);
        }
        EXPECT_EQ(LoseReports().size(), c.loseAnalytics ? 1u : 0u);
    }
    // Log lines gather over the whole loop, so they are checked once at the end. The second one
    // comes from the row with the unknown quest kind.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "旗持ちデータが無い"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "quest kind 9"));
}

// The first value tells the kinds apart as 1, 2 and 3. A story loss then gives mode 2, chapter 4,
// stage 7. For an event, 9 takes the place of the chapter, and an event boss also puts its stage,
// 7, where the mode goes.
TEST_F(BattleResultSubmissionTest, ALossHandsTheLoseDialogTheHandOffAndReportsTheStageAsAnalyticsNameIt) {
    struct Row {
        Kind kind;
        // Kind, mode, chapter, stage, player level.
        std::vector<std::int64_t> values;
    };
    // Chapter 4, stage 7, mode 2, event 9: an event's chapter is its event, an
    // event boss's mode its stage.
    const Row rows[] = {
        {Kind::Story, {1, 2, 4, 7, 0}}, {Kind::Event, {2, 2, 9, 7, 0}}, {Kind::EventBoss, {3, 7, 9, 7, 0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        analytics->reports.clear();
        const auto quest = HandOff(row.kind, false, 0);
        judge->win = false;
        // The submission is a temporary destroyed at the end of this statement, so the report and
        // the lose dialog must not depend on it during the pump.
        Submission()->OpenResultModal();
        PumpUntilIdle();
        const auto reports = LoseReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].values, row.values);
        // An event-boss loss posts and leads to the result dialog instead, so the lose fields
        // would still hold what the event row left there.
        if (row.kind != Kind::EventBoss) {
            EXPECT_EQ(recording->loseQuest, quest);
            EXPECT_EQ(recording->loseDeck, BattleDataController::Instance().TeamDeck());
            EXPECT_EQ(recording->loseEventStage, row.kind == Kind::Event ? quest : nullptr);
        }
    }
}

TEST_F(BattleResultSubmissionTest, AFailedPostOrAnAnswerAfterTheBattleIsGoneOpensNoDialog) {
    HandOff(Kind::Story, false, 0);
    // An undamaged Bastion makes this an ordinary win, the judge's default, so a post is really
    // sent.
    bastion = std::make_shared<AppBattle::Bastion>();
    // Replaces the good answer from SetUp with a reply that carries an error code.
    AnswerApi("Stage/BattleResult",
              R"({"Code": 107000, "Message": "不正な終了", "ServerTime": "2026-12-25 15:05:00"})");
    Submission()->OpenResultModal();
    PumpUntilIdle();
    // Shows that the post went out, so the empty call list below is due to the failed answer and
    // not to a submission that did nothing.
    EXPECT_EQ(ApiRequests().size(), 1u);
    EXPECT_TRUE(calls.Names().empty()) << "the client's error dialog alone";

    // The good answer is put back, so in this second half the silence can come only from the
    // destroyed submission.
    AnswerApi("Stage/BattleResult", Fixture("battle_result.json"));
    // Holding the server opens a gap between request and answer. The order matters: wait until the
    // request is held, destroy the submission, then release. Releasing earlier could let the
    // answer arrive while the submission is still there.
    api->Hold();
    auto submission = Submission();
    submission->OpenResultModal();
    PumpUntilHeldOnApi();
    submission.reset();
    api->Release();
    PumpUntilIdle();
    EXPECT_TRUE(calls.Names().empty());
}

} // namespace
} // namespace ClientsATests
