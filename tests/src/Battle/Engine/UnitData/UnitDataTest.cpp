// The battle stat sheets: reinforce and heal costs, sortie cost by level, the
// reinforce and heal streams, enemy sheets and the provider over the hand-off.

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/UnitData/BattleEnemyData.h"
#include "src/Battle/Engine/UnitData/BattleUnitData.h"
#include "src/Battle/Engine/UnitData/UnitDataProvider.h"
#include "src/Battle/Presentation/Model/BattleEnemy.h"
#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/Unit/UnitDataFactory.h"
#include "src/Data/User/Unit/UserUnitSkills.h"
#include "src/Debug/BattleDebug/BattleData.h"
#include "src/Domain/Team/AlignmentUp/IAlignmentUpUnit.h"
#include "src/Domain/Team/Model/ITeamDeckModel.h"

#include "tests/support/BattleStageFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/base/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using AppBattle::BattleEnemyData;
using AppBattle::BattleUnitData;
using Quarn::Domain::Battle::ReinforceLevel;
using Quarn::Domain::Chara::UnitDataFactory;

// Fills one master table from a JSON array, found by its table name. An ASSERT returns only from
// the function it stands in, so after a failure here the caller still runs on, with the failure
// recorded.
void LoadRows(const char* table, const std::string& json) {
    App::IMasterTable* found = App::MasterTableRegistry::Find(table);
    ASSERT_NE(found, nullptr) << table;
    ASSERT_TRUE(found->LoadLocalData(json)) << table;
}

// A deck cell around one unit. A null unit stands for an empty cell: its id reads 0 and its data
// null, which the provider test uses to show that such cells are skipped.
class Cell final : public Quarn::Model::Chara::IUnitCellModel {
public:
    explicit Cell(std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unit) : m_unit(std::move(unit)) {}
    std::int32_t UnitId() const override { return m_unit ? m_unit->UnitId() : 0; }
    std::shared_ptr<const Quarn::Domain::Chara::IUnitData> UnitData() const override { return m_unit; }

private:
    std::shared_ptr<const Quarn::Domain::Chara::IUnitData> m_unit;
};

// A deck with fixed cells and no supporter. TeamCellModels returns a reference into the deck, so
// the deck must stay alive while the cells are being read.
class Deck final : public Quarn::Domain::Team::Model::ITeamDeckModel {
public:
    explicit Deck(std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>> cells)
        : m_cells(std::move(cells)) {}
    const std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>>& TeamCellModels() const override {
        return m_cells;
    }
    std::shared_ptr<const Quarn::Domain::Chara::ISupporterData> Supporter() const override { return nullptr; }

private:
    std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>> m_cells;
};

// Hands the stage rows over, each given as (stage-enemy id, enemy id); all of
// them are bosses of wave 1, which the stage's victory condition asks for.
void SetStageEnemies(const std::vector<std::pair<int, int>>& rows) {
    std::vector<std::shared_ptr<const Quarn::Domain::Battle::Model::IBattleStageEnemy>> enemies;
    for (const auto& [id, enemyId] : rows) {
        auto enemy = std::make_shared<Quarn::Domain::Battle::Model::BattleEnemy>();
        // The provider looks enemy sheets up by this id, not by the enemy id below. Several rows
        // may therefore name the same enemy, but a repeated stage-enemy id makes the provider's
        // constructor throw.
        enemy->SetId(id);
        enemy->SetEnemyId(enemyId);
        enemy->SetEnemyLevel(1);
        enemy->SetSpawnWave(1);
        enemy->SetSpawnLimit(1);
        enemy->SetIsBoss(true);
        enemies.push_back(std::move(enemy));
    }
    BattleDataController::Instance().SetStage(
        TestSupport::MakeStage(1, Quarn::Domain::MasterModel::VictoryCondition::BossAssault), std::move(enemies),
        nullptr, nullptr);
}

// Units 1003 (cost 3, cavalry, alignment 7), 1005 (cost 5, alignment 7), 1000
// (cost 0) and 1009 (no rarity row); enemy 50010.
class UnitDataTest : public ::testing::Test {
protected:
    // The tables belong to a registry shared by the whole process, so every one is emptied before
    // the rows are loaded; rows left by an earlier test could otherwise fill the gaps that some
    // tests rely on.
    void SetUp() override {
        for (const auto& entry : App::MasterTableRegistry::Entries()) entry.Instance().DeleteData();
        LoadRows("Units", R"([
            {"Id": 1, "UnitId": 1003, "Name": "A", "InitialRarity": 1, "UnitGroupId": 103, "AlignmentGroupId": 31,
             "ImageName": "1003", "IsShow": 1, "MoveSe": 1},
            {"Id": 2, "UnitId": 1005, "Name": "B", "InitialRarity": 1, "UnitGroupId": 105, "AlignmentGroupId": 31,
             "ImageName": "1005", "IsShow": 1},
            {"Id": 3, "UnitId": 1000, "Name": "C", "InitialRarity": 1, "UnitGroupId": 100, "ImageName": "1000",
             "IsShow": 1},
            {"Id": 4, "UnitId": 1009, "Name": "D", "InitialRarity": 1, "UnitGroupId": 109, "ImageName": "1009",
             "IsShow": 1}
        ])");
        // Unit 1009 is left out on purpose, for the test of a deck unit without a rarity row. Only
        // 1003 has knock-back and shot values; the other rows leave those fields out.
        LoadRows("UnitRarityStatuses", R"([
            {"Id": 1, "UnitId": 1003, "Rarity": 1, "Cost": 3, "WalkSpeed": 1.5, "MaxHp": 1000, "Attack": 100,
             "KnockBackDistance": 40, "KnockBackHeight": 12, "AttackRangeType": 2, "ShotAttackWaitTime": 2,
             "ShotAttackCoolTime": 3, "ShotRelativePosition": 20, "ShotCount": 2, "ShotImageName": "arrow"},
            {"Id": 2, "UnitId": 1005, "Rarity": 1, "Cost": 5, "WalkSpeed": 2.0, "MaxHp": 300, "Attack": 50},
            {"Id": 3, "UnitId": 1000, "Rarity": 1, "Cost": 0, "WalkSpeed": 2.0, "MaxHp": 300, "Attack": 50}
        ])");
        LoadRows("Alignments", R"([{"AlignmentId": 7, "Name": "弓兵"}])");
        LoadRows("AlignmentGroups", R"([{"AlignmentGroupId": 31, "AlignmentId": 7}])");
        // The bonus needs two units of alignment 7. Its 500 counts in ten-thousandths: a base rate
        // of 10000 becomes 10500, which is what the provider tests expect.
        LoadRows("AlignmentUpStatuses", R"([
            {"AlignmentId": 7, "EffectConditionValue": 2, "EffectType": 2, "EffectValue": 500, "Name": "弓兵"}
        ])");
        // The only enemy row. Tests name another id, such as 50099, when they need an enemy
        // without master data.
        LoadRows("UnitEnemies", R"([
            {"Id": 1, "UnitId": 50010, "UnitGroupId": 510, "Name": "ゴブリン", "WalkSpeed": 1.25, "MaxHp": 500,
             "Attack": 40, "AttackRangeType": 1, "ShotAttackWaitTime": 1.5, "ShotAttackCoolTime": 2.5,
             "KnockBackDistance": 30, "ImageName": "5010"}
        ])");
    }
    // The hand-off and the tables outlive the fixture, so the deck and the rows are removed here.
    // The debug test depends on finding no deck when it builds its provider.
    void TearDown() override {
        BattleDataController::Instance().SetTeam(nullptr);
        for (const auto& entry : App::MasterTableRegistry::Entries()) entry.Instance().DeleteData();
    }

    // Builds the sheet straight from the unit data, past the provider. No deck is involved, so the
    // alignment rate keeps its neutral 10000 even for units that have an alignment.
    static std::shared_ptr<BattleUnitData> Ally(int unitId) {
        return std::make_shared<BattleUnitData>(UnitDataFactory::GetUnit(unitId, 1, 1, 1, false));
    }

    // Being a member, it is built before SetUp runs and so can also hold messages from loading and
    // from building units. Tests that count messages call Clear just before the step they measure.
    TestSupport::LogCapture log;
};

// Walks each sheet from level 1 to 5 and compares the costs read on the way. The second step shows
// the rounding: 1.5 times 3 is 4.5 and goes down to 4, while 1.5 times 5 is 7.5 and goes up to 8,
// the even neighbour each time.
TEST_F(UnitDataTest, CostsRoundHalvesToEvenAndSortieCostFollowsTheLevel) {
    struct Case {
        int unitId;
        // Four costs for five levels: entry i is the price of going from level i + 1 to level i +
        // 2.
        std::array<int, 4> costs;
        int heal;
        std::vector<int> levelUp;
        std::vector<int> sortie;
    };
    // The last levelUp entry is -1 because the top level has no next step. The cost-0 unit shows
    // why this matters: 0 means a free step, -1 means none.
    const std::vector<Case> cases{
        {1003, {3, 4, 9, 18}, 13, {3, 4, 9, 18, -1}, {3, 3, 4, 10, 21}},
        {1005, {5, 8, 15, 30}, 21, {5, 8, 15, 30, -1}, {5, 6, 9, 18, 36}},
        {1000, {0, 0, 0, 0}, 0, {0, 0, 0, 0, -1}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitId);
        const auto sheet = Ally(c.unitId);
        EXPECT_EQ(sheet->Costs(), c.costs);
        EXPECT_EQ(sheet->HealCost(), c.heal);
        std::vector<int> levelUp;
        std::vector<int> sortie;
        std::vector<ReinforceLevel::Result> published;
        auto subscription =
            sheet->OnReinforced().Subscribe([&](const ReinforceLevel::Result& r) { published.push_back(r); });
        // Both costs depend on the current level, so they are read before TryReinforce moves it
        // on. The attempt succeeds at levels 1 to 4 and fails at 5.
        for (int level = 1; level <= 5; ++level) {
            EXPECT_EQ(sheet->ReinforceLevel().Level, level);
            levelUp.push_back(sheet->ReinforceLevel().LevelUpCost());
            sortie.push_back(sheet->SortieCost());
            EXPECT_EQ(sheet->TryReinforce(), level < 5);
        }
        EXPECT_EQ(levelUp, c.levelUp);
        EXPECT_EQ(sortie, c.sortie);
        // Four steps published, each with its cost; the failed fifth publishes nothing.
        ASSERT_EQ(published.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            // The expected fields are success, old level, new level, cost paid and whether the top
            // was reached. For unit 1003 the last step is {true, 4, 5, 18, true}.
            EXPECT_EQ(published[i], (ReinforceLevel::Result{true, i + 1, i + 2, c.costs[i], i == 3}));
        }
        subscription.Dispose();
    }
}

TEST_F(UnitDataTest, ReinforceAtTheTopFailsWithCostZero) {
    ReinforceLevel level(5, 5, {3, 4, 9, 18});
    EXPECT_EQ(level.LevelUpCost(), -1);
    // A failed attempt leaves old and new level the same and reports cost 0, although LevelUpCost
    // gives -1. Code that spends the result's cost therefore takes nothing, and the flag tells
    // failure apart from a free step.
    EXPECT_EQ(level.TryReinforce(), (ReinforceLevel::Result{false, 5, 5, 0, true}));
    EXPECT_EQ(level.Level, 5);
    // Equality looks at the levels only.
    EXPECT_EQ(level, ReinforceLevel(5, 5, {}));
    // Since equality ignores the costs, the hash must ignore them too; equal keys with different
    // hashes would break any hashed container.
    EXPECT_EQ(level.Hash(), ReinforceLevel(5, 5, {}).Hash());
    EXPECT_FALSE(level == ReinforceLevel(4, 5, {3, 4, 9, 18}));
}

TEST_F(UnitDataTest, AllySheetTakesRarityRowAndMoveSound) {
    const auto sheet = Ally(1003);
    // MoveSpeed and WalkSpeed both come from the rarity row's WalkSpeed.
    EXPECT_FLOAT_EQ(sheet->MoveSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(sheet->WalkSpeed(), 1.5f);
    EXPECT_EQ(sheet->KnockBackDistance(), 40);
    EXPECT_EQ(sheet->KnockBackHeight(), 12);
    EXPECT_FLOAT_EQ(sheet->RelativePosition(), 20.0f);
    EXPECT_FLOAT_EQ(sheet->AttackWaitTime(), 2.0f);
    EXPECT_FLOAT_EQ(sheet->AttackCoolTime(), 3.0f);
    EXPECT_EQ(sheet->ShotCount(), 2);
    EXPECT_EQ(sheet->ShotImageName(), "arrow");
    // The sound follows MoveSe in the Units row: 1 gives Cavalry, and 1005, whose row has no
    // MoveSe, falls back to Infantry.
    EXPECT_EQ(sheet->MoveSeType(), AppBattle::MoveSe::Cavalry);
    EXPECT_EQ(Ally(1005)->MoveSeType(), AppBattle::MoveSe::Infantry);
    EXPECT_FLOAT_EQ(sheet->MaxHpBase(), 1000.0f);
    EXPECT_FALSE(sheet->IsBoss());
    EXPECT_EQ(sheet->DropCost(), 0);
    // The rate object exists even without a deck, so callers can apply it with no null check;
    // 10000 leaves the attack unchanged.
    ASSERT_NE(sheet->AlignmentUpRate(), nullptr);
    EXPECT_EQ(sheet->AlignmentUpRate()->AttackUpRate().TenThousand(), 10000);

    int heals = 0;
    auto subscription = sheet->OnHealed().Subscribe([&] { ++heals; });
    // Healing is not used up: a second call straight after the first succeeds as well, and each
    // one publishes.
    EXPECT_TRUE(sheet->TryHeal());
    EXPECT_TRUE(sheet->TryHeal());
    EXPECT_EQ(heals, 2);
    subscription.Dispose();

    // Two sheets of the same unit data are equal until one of them is reinforced.
    const auto other = std::make_shared<BattleUnitData>(sheet->WrappedUnitData());
    EXPECT_TRUE(*sheet == *other);
    EXPECT_EQ(sheet->Hash(), other->Hash());
    other->TryReinforce();
    EXPECT_FALSE(*sheet == *other);
}

TEST_F(UnitDataTest, MissingRarityRowLogsOneErrorAndLeavesZeros) {
    const auto unit = UnitDataFactory::GetUnit(1003, 1, 1, 1, false);
    // The unit is built while its row still exists and the table is emptied afterwards. Together
    // with the Clear below, this leaves only the errors of the sheet's own lookup to be counted.
    App::MasterTableRegistry::Find("UnitRarityStatuses")->DeleteData();
    log.Clear();
    const auto sheet = std::make_shared<BattleUnitData>(unit);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_EQ(sheet->KnockBackDistance(), 0);
    // The sheet is still usable after the error: numbers read zero and the image name is empty, so
    // the battle gets a unit that stands still instead of an exception.
    EXPECT_FLOAT_EQ(sheet->MoveSpeed(), 0.0f);
    EXPECT_EQ(sheet->ShotImageName(), "");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "UnitId:1003, Rarity:1"));
}

TEST_F(UnitDataTest, EnemySheetIsAlwaysAtItsTopLevel) {
    const auto unit = UnitDataFactory::GetEnemyUnit(Quarn::Domain::MasterModel::UnitEnemies::Get(50010), 2);
    // The parameter is filled by position: 3 is the boss priority, 7 the drop cost and the last
    // three values are skill levels. A field added in the middle would silently shift the ones
    // after it.
    BattleEnemyData sheet(unit, {true, 3, true, 7, 1, 2, 3});
    EXPECT_TRUE(sheet.ReinforceLevel().IsMaxLevel());
    EXPECT_EQ(sheet.ReinforceLevel().LevelUpCost(), -1);
    EXPECT_EQ(sheet.SortieCost(), 0);
    EXPECT_EQ(sheet.HealCost(), 0);
    // With the level already at its top, reinforcing takes the same failing path as a maxed ally.
    // Healing is refused as well, unlike on an ally sheet.
    EXPECT_FALSE(sheet.TryReinforce());
    EXPECT_FALSE(sheet.TryHeal());
    EXPECT_TRUE(sheet.IsBoss());
    EXPECT_TRUE(sheet.IsNamed());
    EXPECT_EQ(sheet.BossPriority(), 3);
    EXPECT_EQ(sheet.DropCost(), 7);
    // Speed, attack times and knock-back come from the UnitEnemies row; enemies have no rarity row
    // to read.
    EXPECT_FLOAT_EQ(sheet.MoveSpeed(), 1.25f);
    EXPECT_FLOAT_EQ(sheet.AttackWaitTime(), 1.5f);
    EXPECT_FLOAT_EQ(sheet.AttackCoolTime(), 2.5f);
    EXPECT_EQ(sheet.KnockBackDistance(), 30);
    EXPECT_EQ(sheet.MoveSeType(), AppBattle::MoveSe::Infantry);
    // The stage's skill levels replace the unit data's own skill group.
    EXPECT_NE(sheet.SkillGroup(), unit->SkillGroup());
    // Each enemy sheet has a skill group of its own, and groups compare by identity.
    EXPECT_TRUE(sheet == sheet);
    // The temporary sheet has the same unit and the same parameters, yet differs because its skill
    // group is another object. Enemy sheets therefore cannot be matched by content; use the
    // stage-enemy id.
    EXPECT_FALSE(sheet == BattleEnemyData(unit, {true, 3, true, 7, 1, 2, 3}));
    EXPECT_FALSE(sheet == BattleEnemyData(unit, {true, 3, true, 8, 1, 2, 3}));
}

TEST_F(UnitDataTest, ProviderBuildsSheetsFromTheHandOff) {
    auto& handOff = BattleDataController::Instance();
    // Four cells, one of them empty, so the provider ends up with three allies.
    handOff.SetTeam(std::make_shared<Deck>(std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>>{
        std::make_shared<Cell>(UnitDataFactory::GetUnit(1003, 1, 1, 1, false)), std::make_shared<Cell>(nullptr),
        std::make_shared<Cell>(UnitDataFactory::GetUnit(1005, 1, 1, 1, false)),
        std::make_shared<Cell>(UnitDataFactory::GetUnit(1000, 1, 1, 1, false))}));
    auto enemies = TestSupport::MakeEnemies({{1, 1, true, false}, {1, 1, false, false}});
    for (const auto& enemy : enemies) {
        // The rows are handed out as const, so constness is cast away to point both at the enemy
        // the fixture loaded. The static cast below is unchecked and holds only as long as
        // MakeEnemies builds BattleEnemy objects.
        auto row = std::const_pointer_cast<Quarn::Domain::Battle::Model::IBattleStageEnemy>(enemy);
        std::static_pointer_cast<Quarn::Domain::Battle::Model::BattleEnemy>(row)->SetEnemyId(50010);
    }
    handOff.SetStage(TestSupport::MakeStage(1, Quarn::Domain::MasterModel::VictoryCondition::BossAssault), enemies,
                     nullptr, nullptr);

    // The constructor reads deck and stage at once, so both have to be in the hand-off before this
    // line.
    AppBattle::UnitDataProvider provider;
    EXPECT_EQ(provider.Allies().size(), 3u);
    // An id that is not in the deck gives null, not an exception; GetEnemy below does the same for
    // stage-enemy 3.
    EXPECT_EQ(provider.GetAlly(42), nullptr);
    EXPECT_EQ(provider.Supporter(), nullptr);
    // Units 1003 and 1005 share alignment 7, whose bonus needs two units.
    EXPECT_EQ(provider.GetAlly(1003)->AlignmentUpRate()->AttackUpRate().TenThousand(), 10500);
    EXPECT_EQ(provider.GetAlly(1005)->AlignmentUpRate()->AttackUpRate().TenThousand(), 10500);
    // Unit 1000 has no alignment group, so the bonus its deck mates earn does not reach it.
    EXPECT_EQ(provider.GetAlly(1000)->AlignmentUpRate()->AttackUpRate().TenThousand(), 10000);
    // Two rows of the same enemy give two independent sheets.
    ASSERT_EQ(provider.Enemies().size(), 2u);
    // The keys are the stage-enemy ids 1 and 2, though both rows name enemy 50010. Each sheet
    // keeps its own boss flag from its row.
    EXPECT_NE(provider.GetEnemy(1), provider.GetEnemy(2));
    EXPECT_TRUE(provider.GetEnemy(1)->IsBoss());
    EXPECT_FALSE(provider.GetEnemy(2)->IsBoss());
    EXPECT_EQ(provider.GetEnemy(3), nullptr);
}

TEST_F(UnitDataTest, DuplicateDeckUnitCannotBeSetUp) {
    BattleDataController::Instance().SetTeam(
        std::make_shared<Deck>(std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>>{
            std::make_shared<Cell>(UnitDataFactory::GetUnit(1003, 1, 1, 1, false)),
            std::make_shared<Cell>(UnitDataFactory::GetUnit(1003, 1, 1, 1, false))}));
    // Allies are keyed by unit id, so a second 1003 is rejected while the provider is being built
    // and no half-filled provider is left behind.
    EXPECT_THROW(AppBattle::UnitDataProvider(), Engine::DuplicateKeyException);
}

TEST_F(UnitDataTest, DuplicateStageEnemyCannotBeSetUp) {
    // The clash is the repeated stage-enemy id 4. The shared enemy id alone would be fine, as the
    // provider test above shows.
    SetStageEnemies({{4, 50010}, {4, 50010}});
    EXPECT_THROW(AppBattle::UnitDataProvider(), Engine::DuplicateKeyException);
}

TEST_F(UnitDataTest, MissingEnemyRowIsReportedOnceNamingTheEnemy) {
    SetStageEnemies({{1, 50010}, {2, 50099}});
    // Cleared after the stage is set, so that the counts cover the provider's constructor alone.
    log.Clear();
    AppBattle::UnitDataProvider provider;
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "EnemyId:50099 StageEnemyId:2"));
    // The enemy without master data still gets a sheet, with zeros in it, so a lookup by
    // stage-enemy id does not turn null because of a gap in the tables.
    const auto sheet = provider.GetEnemy(2);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsEnemy());
    EXPECT_FLOAT_EQ(sheet->MoveSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(sheet->AttackWaitTime(), 0.0f);
    EXPECT_EQ(sheet->KnockBackDistance(), 0);
    EXPECT_EQ(sheet->ShotImageName(), "");
    // The enemy with a row is untouched by its neighbour's gap.
    EXPECT_FLOAT_EQ(provider.GetEnemy(1)->MoveSpeed(), 1.25f);
}

TEST_F(UnitDataTest, DeckUnitWithoutRarityRowIsReportedOnceAtSetUp) {
    // The unit data reports its own gap when the deck is built; setting the battle
    // up adds one error of its own, naming the unit.
    const auto unit = UnitDataFactory::GetUnit(1009, 1, 1, 1, false);
    // The unit and the deck are made before the Clear below, which keeps the unit data's own
    // report out of the count of one.
    BattleDataController::Instance().SetTeam(
        std::make_shared<Deck>(std::vector<std::shared_ptr<const Quarn::Model::Chara::IUnitCellModel>>{
            std::make_shared<Cell>(unit), std::make_shared<Cell>(UnitDataFactory::GetUnit(1003, 1, 1, 1, false))}));
    log.Clear();
    AppBattle::UnitDataProvider provider;
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "UnitId:1009"));
    // As with enemies, the gap costs the unit its values but not its place: the sheet is there
    // with speed 0 and no shots, and 1003 beside it is unaffected.
    ASSERT_NE(provider.GetAlly(1009), nullptr);
    EXPECT_FLOAT_EQ(provider.GetAlly(1009)->MoveSpeed(), 0.0f);
    EXPECT_EQ(provider.GetAlly(1009)->ShotCount(), 0);
    EXPECT_FLOAT_EQ(provider.GetAlly(1003)->MoveSpeed(), 1.5f);
}

#if QUARN_DEVELOPMENT_BUILD
// Fills a provider from the debug team instead of a deck, and checks which slots are taken, which
// skill levels reach the player's table and what a second load does.
TEST_F(UnitDataTest, DebugAlliesComeFromTheDebugTeamsSlots) {
    // Skill group 0 (the units' own) holds slots 1, 3 and 4.
    LoadRows("SkillGroups", R"([
        {"Id": 1, "SkillGroupId": 0, "SkillNumber": 1, "SkillId": 71},
        {"Id": 2, "SkillGroupId": 0, "SkillNumber": 3, "SkillId": 73},
        {"Id": 3, "SkillGroupId": 0, "SkillNumber": 4, "SkillId": 74}])");
    // The debug slots and the player's skill table are process-wide, and TearDown does not touch
    // them. The test therefore clears both before use and again at its end.
    auto& slots = BattleDebug::BattleData::_battleData()._teamData._slotDataDic;
    slots.clear();
    // By position: unit id first, then level 7; the last three values are the levels for skill
    // numbers 1 to 3, here 4, 5 and 6.
    slots[1] = {1003, 7, 1, 2, 4, 5, 6};
    slots[2] = {4242, 1, 1, 0, 1, 1, 1}; // no Units row
    slots[3] = {1005, 2, 1, 0, 8, 0, 9};
    slots[7] = {1000, 1, 1, 0, 1, 1, 1}; // beyond the six sortie slots
    Quarn::Domain::User::UserUnitSkills::Instance()->Clear();

    AppBattle::UnitDataProvider provider; // no deck in the hand-off
    ASSERT_TRUE(provider.Allies().empty());
    provider.LoadAllies_Debug();
    // Of the four slots only 1 and 3 count: slot 2 names a unit without a row and is logged, and
    // slot 7 lies outside the sortie range.
    EXPECT_EQ(provider.Allies().size(), 2u);
    ASSERT_NE(provider.GetAlly(1003), nullptr);
    EXPECT_EQ(provider.GetAlly(1003)->Level(), 7);
    EXPECT_EQ(provider.GetAlly(1005)->Level(), 2);
    EXPECT_EQ(provider.GetAlly(1000), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "slot 2 names unit 4242"));
    // The deck's alignment bonus over the debug allies.
    EXPECT_EQ(provider.GetAlly(1003)->AlignmentUpRate()->AttackUpRate().TenThousand(), 10500);
    // The skill levels of the slots the group has, merged into the player's table.
    const auto skills = Quarn::Domain::User::UserUnitSkills::Instance();
    ASSERT_NE(skills->Get(1003, 1), nullptr);
    EXPECT_EQ(skills->Get(1003, 1)->SkillLevel(), 4);
    EXPECT_EQ(skills->Get(1003, 1)->SkillId(), 71);
    EXPECT_EQ(skills->Get(1003, 3)->SkillLevel(), 6);
    // The slot gives level 5 for skill number 2, but the skill group has no such number, so no
    // entry is made.
    EXPECT_EQ(skills->Get(1003, 2), nullptr);
    EXPECT_EQ(skills->Get(1005, 1)->SkillLevel(), 8);
    EXPECT_EQ(skills->Get(1005, 3)->SkillLevel(), 9);
    // Two units with skill numbers 1 and 3 each make four. Number 4 is in the group, but a debug
    // slot carries no level for it.
    EXPECT_EQ(skills->GetList()->size(), 4u);

    // Loading them twice meets the same unit ids.
    EXPECT_THROW(provider.LoadAllies_Debug(), Engine::DuplicateKeyException);
    slots.clear();
    Quarn::Domain::User::UserUnitSkills::Instance()->Clear();
}
#endif

} // namespace
