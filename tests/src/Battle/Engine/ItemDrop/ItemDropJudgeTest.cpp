/*
 * Checks how a stage's chests are planned over its enemies and paid out as those enemies die.
 * Enemies turns short rows into a stage list; a table of cases feeds it to ItemDropJudge and asks
 * Death for the chests of each kind's first death. Other tests read DropEnemyList directly, where
 * the plan shows without any death. A judge remembers the deaths it was told of, so the order and
 * number of Death calls on one judge matter.
 */
#include "src/Battle/Engine/ItemDrop/ItemDropJudge.h"

#include "src/Battle/Presentation/Model/BattleEnemy.h"
#include "tests/support/LogCapture.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using AppBattle::ItemDrop::DropEnemyList;
using AppBattle::ItemDrop::ItemDropJudge;
using AppBattle::ItemDrop::StageEnemyList;
using Quarn::Domain::MasterModel::VictoryCondition;

// Filled by position, so the field order matters: {1, 1, 3} is enemy 1 in wave 1 with a spawn
// limit of 3, and {4} alone is a plain enemy with one spawn in wave 1. A limit of 0 means no
// limit.
struct Row {
    int enemyId;
    int wave = 1;
    int limit = 1;
    bool named = false;
    bool boss = false;
};

StageEnemyList Enemies(const std::vector<Row>& rows) {
    StageEnemyList enemies;
    int id = 1;
    for (const Row& row : rows) {
        auto enemy = std::make_shared<Quarn::Domain::Battle::Model::BattleEnemy>();
        enemy->SetId(id++);
        enemy->SetEnemyId(row.enemyId);
        enemy->SetSpawnWave(row.wave);
        enemy->SetSpawnLimit(row.limit);
        enemy->SetIsNamed(row.named);
        enemy->SetIsBoss(row.boss);
        enemies.push_back(std::move(enemy));
    }
    return enemies;
}

// One death of the kind; its chests.
int Death(ItemDropJudge& judge, int enemyId, bool named = false, bool boss = false) {
    // Starts at a value no drop can have: a call that left count untouched would return -1 and
    // fail even where 0 is expected.
    int count = -1;
    judge.AddDeadCount(enemyId, named, boss, count);
    return count;
}

// Named rows 1, 2, 3; a boss 9 and named 1, 2; plain rows over three waves.
const std::vector<Row> kNamed = {{1, 1, 1, true}, {2, 1, 1, true}, {3, 1, 1, true}, {4, 1, 3}};
// The boss stands last, so dealing 2 chests from the front would give 1, 1, 0; the short case
// expects 0, 0, 2 instead.
const std::vector<Row> kBoss = {{1, 1, 1, true}, {2, 1, 1, true}, {9, 1, 1, false, true}};

struct PlanCase {
    const char* name;
    VictoryCondition condition;
    std::vector<Row> rows;
    int count;
    // Chests of each kind's first death, in the order asked.
    std::vector<std::pair<Row, int>> firstDeaths;
};

class ItemDropPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(ItemDropPlanTest, FirstDeathsDropThePlannedChests) {
    const PlanCase& c = GetParam();
    ItemDropJudge judge(c.condition, Enemies(c.rows), c.count);
    for (const auto& [row, expected] : c.firstDeaths) {
        EXPECT_EQ(Death(judge, row.enemyId, row.named, row.boss), expected) << c.name << " enemy " << row.enemyId;
    }
}

// Dealing 5 chests in turn over named rows 1, 2, 3 gives 2, 2, 1. With a boss and two named rows,
// 5 chests give one each and the other 2 to the boss, making 3; fewer chests than rows all go to
// the boss. In the last case enemy 1 dies first with other flags: those deaths pay 0 and do not
// use up the named kind's chest.
INSTANTIATE_TEST_SUITE_P(
    Conditions, ItemDropPlanTest,
    ::testing::Values(PlanCase{"assault named cyclic",
                               VictoryCondition::Assault,
                               kNamed,
                               5,
                               {{{1, 1, 1, true}, 2}, {{2, 1, 1, true}, 2}, {{3, 1, 1, true}, 1}, {{4}, 0}}},
                      PlanCase{"boss takes all when short",
                               VictoryCondition::BossAssault,
                               kBoss,
                               2,
                               {{{1, 1, 1, true}, 0}, {{2, 1, 1, true}, 0}, {{9, 1, 1, false, true}, 2}}},
                      PlanCase{"one each when exact",
                               VictoryCondition::BossAssault,
                               kBoss,
                               3,
                               {{{1, 1, 1, true}, 1}, {{2, 1, 1, true}, 1}, {{9, 1, 1, false, true}, 1}}},
                      PlanCase{"rest to the boss",
                               VictoryCondition::BossAssault,
                               kBoss,
                               5,
                               {{{1, 1, 1, true}, 1}, {{2, 1, 1, true}, 1}, {{9, 1, 1, false, true}, 3}}},
                      PlanCase{"hold out drops nothing",
                               VictoryCondition::TimeOver,
                               kNamed,
                               5,
                               {{{1, 1, 1, true}, 0}, {{2, 1, 1, true}, 0}, {{4}, 0}}},
                      PlanCase{"line named cyclic",
                               VictoryCondition::OverLine,
                               kNamed,
                               4,
                               {{{1, 1, 1, true}, 2}, {{2, 1, 1, true}, 1}, {{3, 1, 1, true}, 1}}},
                      PlanCase{"a kind is its triple",
                               VictoryCondition::Assault,
                               kNamed,
                               3,
                               {{{1, 1, 1, false}, 0}, {{1, 1, 1, true, true}, 0}, {{1, 1, 1, true}, 1}}}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest allows no spaces in a test name, so "rest to the boss" becomes
        // rest_to_the_boss.
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(ItemDropJudgeTest, OnlyThePlannedDeathOfAKindDrops) {
    ItemDropJudge judge(VictoryCondition::Assault, Enemies(kNamed), 3);
    EXPECT_EQ(Death(judge, 1, true), 1);
    // The second enemy of a kind planned once.
    EXPECT_EQ(Death(judge, 1, true), 0);
    // An enemy in no row of the stage pays 0 and does not throw.
    EXPECT_EQ(Death(judge, 99), 0);
}

TEST(ItemDropJudgeTest, RandomPlansGiveEveryChestWithinTheLimits) {
    Engine::Random::ScopedShared seeded(7);
    // No named rows: each chest to a random row on a death within its limit.
    const auto enemies = Enemies({{1, 1, 3}, {2, 2, 2}, {3, 3, 4}});
    // The rows allow 3 + 2 + 4 = 9 deaths, so with 40 chests some deaths must carry several; the
    // total counts chests, not deaths.
    const DropEnemyList assault(VictoryCondition::Assault, enemies, 40);
    EXPECT_EQ(assault.TotalDropCount(), 40);
    for (const auto& entry : assault.Entries()) {
        const int limit = entry.EnemyId == 1 ? 3 : entry.EnemyId == 2 ? 2 : 4;
        EXPECT_GE(entry.DeadCount, 1);
        EXPECT_LE(entry.DeadCount, limit);
    }
    // A reach-the-line stage never drops from its last wave.
    const DropEnemyList line(VictoryCondition::OverLine, enemies, 40);
    // Enemy 3 is the only row of wave 3, the last; all 40 chests must still be placed, on enemies
    // 1 and 2.
    EXPECT_EQ(line.TotalDropCount(), 40);
    for (const auto& entry : line.Entries()) EXPECT_NE(entry.EnemyId, 3);
}

TEST(ItemDropJudgeTest, StagesWithoutTheirKeyEnemiesLogAndPlanNothing) {
    // Made before the plans, because the errors are logged while a DropEnemyList is being built.
    TestSupport::LogCapture log;
    EXPECT_EQ(DropEnemyList(VictoryCondition::BossAssault, Enemies({{1, 1, 1, true}}), 5).TotalDropCount(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "勝利条件：ボス討伐なのにボスがいない"));
    // Both rows are in wave 1, which is then also the last wave, so no row is left to drop from.
    EXPECT_EQ(DropEnemyList(VictoryCondition::OverLine, Enemies({{1, 1, 2}, {2, 1, 3}}), 5).TotalDropCount(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "勝利条件：ライン到達なのにウェーブが１つしかない"));
}

TEST(ItemDropJudgeTest, AnUnknownConditionThrows) {
    try {
        // The plan is made in the constructor, so an unknown condition throws here, before any
        // death is reported.
        ItemDropJudge judge(static_cast<VictoryCondition>(7), Enemies(kNamed), 1);
        FAIL() << "no exception";
    } catch (const Engine::Exception& error) {
        EXPECT_STREQ(error.what(), "勝利条件に対応する処理がありません");
    }
}

TEST(ItemDropJudgeTest, TheServersCountIsBoundedAndUnlimitedRowsEndThePlan) {
    TestSupport::LogCapture log;
    const DropEnemyList huge(VictoryCondition::Assault, Enemies(kNamed), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(huge.TotalDropCount(), 10000);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "10000"));
    // Named rows that all spawn without limit get nothing, and the plan ends.
    EXPECT_EQ(DropEnemyList(VictoryCondition::OverLine, Enemies({{1, 1, 0, true}, {2, 2, 0}}), 5).TotalDropCount(), 0);
    // A negative count is accepted: it gives an empty plan without throwing.
    EXPECT_EQ(DropEnemyList(VictoryCondition::Assault, Enemies(kNamed), -3).TotalDropCount(), 0);
}

} // namespace
