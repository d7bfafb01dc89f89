// Bastion tables: the sortie-point numbers that the trainings give, and the
// training rows.

#include "tests/src/Data/MasterModel/SampleTables.h"

#include "src/Data/MasterModel/Battle/BastionPoints.h"
#include "src/Data/MasterModel/Battle/BattleBaseTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Quarn::Domain::MasterModel;
using MasterTablesBTests::SampleTablesTest;

// Checks how bastion point values are worked out from the pool rows and the training rates, first
// the rounding on its own and then the full results built on it. The later tests run on the sample
// tables and reload single tables with a few rows of their own where gaps, row order or repeated
// keys matter. A training or pool level that is not in the tables gives an empty result, not a
// default value.
TEST(BastionRate, AppliedInSinglePrecisionWithHalvesToEven) {
    struct Case {
        int value;
        int rate;
        int result;
    };
    // A rate of 10,000 leaves the value as it is. 5 x 15,000 / 10,000 = 7.5 goes up to the even 8,
    // while 148.5 goes down to the even 148. An exact 31.5 would become 32, so the result 31 shows
    // that single precision is used.
    for (const Case& c : {
             Case{100, 10000, 100}, // unchanged
             Case{5, 15000, 8},     // 7.5
             Case{99, 15000, 148},  // 148.5
             Case{100, 12500, 125},
             Case{30, 10050, 30}, // 30.15
             Case{2, 12500, 2},   // 2.5
             Case{30, 10500, 31}, // 31.5 in decimal, just below it in single precision
             Case{0, 15000, 0},
             Case{100, 0, 0},
         }) {
        EXPECT_EQ(BastionPoints::ApplyRate(c.value, c.rate), c.result) << c.value << " x " << c.rate;
    }
}

using Bastion = SampleTablesTest;

// The two training levels act separately: one scales the charge points and the other the maximum
// points of each pool level. At level 5 the rate is 15,000, so a charge of 15 becomes 22.5 and
// rounds to 22, and 25 becomes 37.5 and rounds to 38.
TEST_F(Bastion, PoolLevelsAtTheFirstAndTheLastTraining) {
    // BattleBases (Level, ChargePoint, MaxPoint, CostPoint): (1, 10, 100, 0) ..
    // (5, 30, 330, 300); charge rates 10,000 .. 15,000; maximum rates 10,000 .. 15,000.
    struct Case {
        int chargeLevel;
        int maxLevel;
        std::vector<int> charge;
        std::vector<int> max;
    };
    const std::vector<Case> cases = {
        {1, 1, {10, 15, 20, 25, 30}, {100, 150, 200, 260, 330}},
        {5, 5, {15, 22, 30, 38, 45}, {150, 225, 300, 390, 495}},
        {2, 3, {10, 16, 21, 26, 31}, {125, 188, 250, 325, 412}},
    };
    for (const Case& c : cases) {
        const auto levels = BastionPoints::GetLevels(c.chargeLevel, c.maxLevel);
        // Stops the test on an empty result, because the lines below dereference it.
        ASSERT_TRUE(levels) << c.chargeLevel << "/" << c.maxLevel;
        ASSERT_EQ(levels->size(), 5u);
        for (std::size_t i = 0; i < levels->size(); ++i) {
            const auto& level = (*levels)[i];
            EXPECT_EQ(level.Level, static_cast<int>(i) + 1);
            EXPECT_EQ(level.ChargePoint, c.charge[i]) << c.chargeLevel << " level " << level.Level;
            EXPECT_EQ(level.MaxPoint, c.max[i]) << c.maxLevel << " level " << level.Level;
        }
        // The costs are the same in each case: neither training changes them.
        EXPECT_EQ(levels->front().CostPoint, 0);
        EXPECT_EQ(levels->back().CostPoint, 300);
    }
    // Training levels run from 1 to 5 here. One level outside that range, in either argument, is
    // enough to give no result.
    EXPECT_FALSE(BastionPoints::GetLevels(0, 1));
    EXPECT_FALSE(BastionPoints::GetLevels(1, 6));
}

TEST_F(Bastion, TrainingScreenValuesFromTheFirstPoolLevel) {
    struct Case {
        int level;
        std::optional<int> charge;
        std::optional<int> max;
    };
    for (const Case& c : {Case{1, 10, 100}, Case{3, 11, 125}, Case{5, 15, 150}, Case{6, std::nullopt, std::nullopt}}) {
        EXPECT_EQ(BastionPoints::GetBaseChargePoint(c.level), c.charge) << c.level;
        EXPECT_EQ(BastionPoints::GetBaseMaxPoint(c.level), c.max) << c.level;
    }
    // The reloaded table starts at pool level 2. The training level 1 asked for still has its
    // rate, but without a first pool level there is nothing to apply it to.
    ASSERT_TRUE(BattleBases::GetInstance().LoadLocalData(R"([{"Level":2,"ChargePoint":15,"MaxPoint":150}])"));
    EXPECT_FALSE(BastionPoints::GetBaseChargePoint(1));
}

TEST_F(Bastion, PoolLevelsFollowTheLevelNotTheTableOrder) {
    ASSERT_TRUE(BattleBases::GetInstance().LoadLocalData(
        R"([{"Level":3,"ChargePoint":20,"MaxPoint":200,"CostPoint":120},{"Level":1,"ChargePoint":10,"MaxPoint":100},)"
        R"({"Level":2,"ChargePoint":15,"MaxPoint":150,"CostPoint":60}])"));
    // The rows were loaded in the order 3, 1, 2. Training level 1 leaves the points unchanged, so
    // the values below show directly which row ended up in which place.
    const auto levels = BastionPoints::GetLevels(1, 1);
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->size(), 3u);
    EXPECT_EQ((*levels)[0].Level, 1);
    EXPECT_EQ((*levels)[1].CostPoint, 60);
    EXPECT_EQ((*levels)[2].MaxPoint, 200);
}

TEST_F(Bastion, TrainingRows) {
    const auto top = BattleBaseChargePointRates::GetInstance().GetData(5);
    ASSERT_TRUE(top);
    // This cost is above 2,147,483,647, the largest signed 32-bit number, so the field must not be
    // narrowed to one.
    EXPECT_EQ(top->Cost, 3'000'000'000u);
    EXPECT_EQ(top->NeedPlayerLevel, 30);
    EXPECT_FALSE(BattleBaseMaxPointRates::GetInstance().GetData(6));
    EXPECT_EQ(BattleStrategyAttack::GetInstance().GetData(4)->Attack, 1000);
    EXPECT_EQ(BattleStrategyCharge::GetInstance().GetData(5)->ChargeTime, 40);

    // Keyed by level: one Id at two levels is two rows, one level twice is one key.
    ASSERT_TRUE(BattleStrategyAttack::GetInstance().LoadLocalData(
        R"([{"Id":1,"Level":1,"Attack":10},{"Id":1,"Level":2,"Attack":20},{"Id":2,"Level":2,"Attack":30}])"));
    EXPECT_EQ(BattleStrategyAttack::GetInstance().GetData(1)->Attack, 10);
    // Two rows share level 2, with 20 and 30; the lookup returns the first of them.
    EXPECT_EQ(BattleStrategyAttack::GetInstance().GetData(2)->Attack, 20);
    BattleStrategyAttack::Rows merged{std::make_shared<BattleStrategyAttackData>()};
    merged[0]->Level = 2;
    merged[0]->Attack = 99;
    BattleStrategyAttack::GetInstance().Import(merged, false);
    // Three rows were loaded and one was imported for level 2. The list now has two rows, both
    // with the imported 99, and the 10 of level 1 is no longer among them.
    ASSERT_EQ(BattleStrategyAttack::GetInstance().GetList().size(), 2u);
    EXPECT_EQ(BattleStrategyAttack::GetInstance().GetList()[0].Attack, 99);
    EXPECT_EQ(BattleStrategyAttack::GetInstance().GetList()[1].Attack, 99);
}

} // namespace
