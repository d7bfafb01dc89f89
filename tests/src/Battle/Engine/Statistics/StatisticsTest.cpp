/*
 * Feeds a battle statistics object one event at a time, reads the tallies back through its getters
 * and then clears it. Repeated keys add up, while the experience rate keeps its maximum. The map
 * reference taken before the clear is read again after it, so the getter must hand out the member
 * itself and not a copy.
 */
#include "src/Battle/Engine/Statistics/Statistics.h"

#include <gtest/gtest.h>

namespace {

TEST(StatisticsTest, CountsPerKeyKeepsTheBestRateAndClears) {
    AppBattle::Statistics statistics;
    statistics.AddDeadEnemy(501);
    statistics.AddDeadEnemy(501);
    statistics.AddDeadEnemy(502);
    statistics.AddSortieAlly(11);
    statistics.AddUsedSkill(7);
    statistics.AddUsedUnitSkill(11);
    statistics.AddDeadAllyGroupId(3);
    statistics.SetExpUpRate(150);
    // A setter that simply overwrote would end at 120 here.
    statistics.SetExpUpRate(120);

    const auto& dead = statistics.DeadEnemyCountDict();
    EXPECT_EQ(dead.at(501), 2);
    EXPECT_EQ(dead.at(502), 1);
    EXPECT_EQ(statistics.SortieAllyCountDict().at(11), 1);
    EXPECT_EQ(statistics.UsedSkillCountDict().at(7), 1);
    EXPECT_EQ(statistics.UsedSkillUnitCountDict().at(11), 1);
    EXPECT_EQ(statistics.DeadAllyCountDict().at(3), 1);
    EXPECT_EQ(statistics.ExpUpRate(), 150);

    statistics.Clear();
    // The view is of the live map.
    EXPECT_TRUE(dead.empty());
    EXPECT_TRUE(statistics.SortieAllyCountDict().empty());
    EXPECT_TRUE(statistics.UsedSkillCountDict().empty());
    EXPECT_TRUE(statistics.UsedSkillUnitCountDict().empty());
    EXPECT_TRUE(statistics.DeadAllyCountDict().empty());
    EXPECT_EQ(statistics.ExpUpRate(), 0);
}

} // namespace
