// The maximum HP and attack formulas, strength and the skill level ranges. Every
// expected value is worked out by hand from the formulas beside it:
//   HP     = status MaxHp + LevelUpMaxHp × (level − 1) + rank part (integers)
//   attack = (status Attack + LevelUpAttack × (level − 1)) + rank part (floats)
// The sample equipment sets (units 1001 .. 1003 use sets 1 .. 3, all alike) hold
// per rank r the items 6r − 5 .. 6r; their HP and attack by slot 1 .. 6:
//   rank 1: HP 0 20 20 20 20 20 (100)  attack 10 0 0 0 10 0 (20)
//   rank 2: HP 0 40 40 40 40 40 (200)  attack 20 0 0 0 20 0 (40)
//   rank 3: HP 0 60 60 60 60 60 (300)  attack 30 0 0 0 30 0 (60)
//   rank 4: HP 0 80 80 80 80 80 (400)  attack 40 0 0 0 40 0 (80)
// A completed rank counts all six items; the current rank only the slots equipped.

#include "tests/src/Data/Unit/SampleWorld.h"

#include "src/Data/MasterModel/Unit/EquipmentTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Unit/SkillMaxLevelTable.h"
#include "src/Data/Unit/Strength.h"
#include "src/Data/Unit/UnitStatusCalculator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace Quarn::Domain::Chara;
using namespace Quarn::Domain::MasterModel;

// The map of the slots listed as true.
EquippedMap Slots(std::initializer_list<int> equipped) {
    EquippedMap map;
    for (int slot = 1; slot <= 6; ++slot) map[slot] = false;
    for (int slot : equipped) map[slot] = true;
    return map;
}

class StatusFormulaTest : public SampleWorld::SampleWorldTest {
protected:
    static std::shared_ptr<const UnitRarityStatusesData> Status(int unitId, int rarity) {
        auto row = UnitRarityStatuses::GetInstance().GetData(UnitRarityStatuses::Key(unitId, rarity));
        EXPECT_TRUE(row) << unitId << " rarity " << rarity;
        return row;
    }
};

TEST_F(StatusFormulaTest, SampleUnitsAtTheirRaritiesLevelsAndRanks) {
    struct Case {
        int unitId;
        int rarity;
        int level;
        int rank;
        std::optional<EquippedMap> equipped;
        int maxHp;
        float attack;
    };
    const Case cases[] = {
        // 1001 rarity 1: MaxHp 460, Attack 92, LevelUpMaxHp 22, LevelUpAttack 5.
        {1001, 1, 1, 1, std::nullopt, 460, 92.0f},               // 460 + 0 + 0; 92 + 0 + 0
        {1001, 1, 100, 1, std::nullopt, 2638, 587.0f},           // 460 + 22×99; 92 + 5×99
        {1001, 1, 1, 1, Slots({1, 2, 3, 4, 5, 6}), 560, 112.0f}, // + all of rank 1: 100; 20
        {1001, 1, 1, 3, Slots({1, 2, 5}), 880, 212.0f}, // 460 + (100 + 200) + (0 + 60 + 60); 92 + 60 + (30 + 0 + 30)
        {1001, 1, 1, 5, Slots({1, 2, 3, 4, 5, 6}), 1460, 292.0f}, // ranks 1 .. 4: 1000; 200; no rank 5 row: slots add 0
        // 1001 rarity 2: MaxHp 520, Attack 104, LevelUp 24 and 6.
        {1001, 2, 1, 4, std::nullopt, 1120, 224.0f}, // 520 + 600; 104 + 120
        // 1001 rarity 3: MaxHp 580, Attack 116, LevelUp 26 and 7.
        {1001, 3, 100, 4, std::nullopt, 3754, 929.0f}, // 580 + 26×99 + 600; 116 + 7×99 + 120
        {1001, 3, 50, 2, Slots({2, 6}), 2034, 479.0f}, // 580 + 26×49 + 100 + (40 + 40); 116 + 7×49 + 20 + 0
        // 1002 rarity 2: MaxHp 530, Attack 107; rarity 4: MaxHp 650, Attack 131, LevelUp 28 and 8.
        {1002, 2, 1, 1, std::nullopt, 530, 107.0f},
        {1002, 4, 100, 4, std::nullopt, 4022, 1043.0f}, // 650 + 28×99 + 600; 131 + 8×99 + 120
        // 1003 rarity 3: MaxHp 600, Attack 122; rarity 5: MaxHp 720, Attack 146, LevelUp 30 and 9.
        {1003, 5, 100, 5, std::nullopt, 4690, 1237.0f},          // 720 + 30×99 + 1000; 146 + 9×99 + 200
        {1003, 3, 1, 0, Slots({1, 2, 3, 4, 5, 6}), 600, 122.0f}, // rank 0: nothing completed, no rank 0 row
        {1003, 3, 10, 2, Slots({}), 934, 205.0f},                // 600 + 26×9 + 100; 122 + 7×9 + 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unitId) + " rarity " + std::to_string(c.rarity) + " level " +
                     std::to_string(c.level) + " rank " + std::to_string(c.rank));
        const auto master = Units::Get(c.unitId);
        const auto status = Status(c.unitId, c.rarity);
        ASSERT_TRUE(master && status);
        EXPECT_EQ(UnitStatusCalculator::CalculateUnitMaxHp(*master, *status, c.equipped, c.level, c.rank), c.maxHp);
        EXPECT_EQ(UnitStatusCalculator::CalculateUnitAttack(*master, *status, c.equipped, c.level, c.rank), c.attack);
    }
}

TEST_F(StatusFormulaTest, OnlyTrueSlotsOneToSixOfTheCurrentRankCount) {
    const auto master = Units::Get(1001);
    // Rank 2: rank 1 completed (HP 100, attack 20); rank 2 slot 2 is item 8 (HP 40).
    const EquippedMap map = {{1, false}, {2, true}, {0, true}, {7, true}, {-3, true}};
    EXPECT_EQ(UnitStatusCalculator::GetAdditionalMaxHpByRank(*master, map, 2), 140);    // 100 + 40
    EXPECT_EQ(UnitStatusCalculator::GetAdditionalAttackByRank(*master, map, 2), 20.0f); // 20 + 0
    EXPECT_EQ(UnitStatusCalculator::GetAdditionalMaxHpByRank(*master, std::nullopt, 2), 100);
    EXPECT_EQ(UnitStatusCalculator::GetAdditionalMaxHpByRank(*master, EquippedMap{}, 1), 0);
}

TEST_F(StatusFormulaTest, MissingRankRowsAddNothingAndTheFirstRowOfARankCounts) {
    // Set 1 without its rank 2 row, and a second rank 1 row after the first.
    SampleWorld::ReplaceRows<EquipmentRanks>(R"([
        {"EquipmentRankId":1,"Rank":1,"EquipmentId1":1,"EquipmentId2":2,"EquipmentId3":3,"EquipmentId4":4,"EquipmentId5":5,"EquipmentId6":6},
        {"EquipmentRankId":1,"Rank":3,"EquipmentId1":13,"EquipmentId2":14,"EquipmentId3":15,"EquipmentId4":16,"EquipmentId5":17,"EquipmentId6":999},
        {"EquipmentRankId":1,"Rank":1,"EquipmentId1":19,"EquipmentId2":20,"EquipmentId3":21,"EquipmentId4":22,"EquipmentId5":23,"EquipmentId6":24}])");
    const auto master = Units::Get(1001);
    // Rank 4: rank 1 (the first row: 100), no rank 2, rank 3 with items 13 .. 17
    // (0 + 4 × 60 = 240) and the missing item 999 (0): 340.
    EXPECT_EQ(UnitStatusCalculator::GetAdditionalMaxHpByRank(*master, std::nullopt, 4), 340);
    // Rank 3 current, slot 6 equipped: item 999 has no row and adds 0; slot 2 is item 14 (HP 60).
    EXPECT_EQ(UnitStatusCalculator::GetAdditionalMaxHpByRank(*master, Slots({2, 6}), 3), 160); // 100 + 60
    // Rank 2 current has no row: every equipped slot adds 0.
    EXPECT_EQ(UnitStatusCalculator::GetAdditionalMaxHpByRank(*master, Slots({1, 2, 3, 4, 5, 6}), 2), 100);
}

TEST_F(StatusFormulaTest, LevelPartsPassThroughSinglePrecision) {
    struct Case {
        int levelUp;
        int level;
        int part;
    };
    const Case cases[] = {
        {12, 10, 108},                // 12 × 9
        {12, 1, 0},                   // 12 × 0
        {3, 0, -3},                   // 3 × −1
        {-7, 4, -21},                 // −7 × 3
        {16777217, 2, 16777216},      // 16,777,217 is no float: the nearest even one is 16,777,216
        {1000000000, 4, -1294967296}, // 3 × 10^9 wraps in 32 bits to −1,294,967,296 (exact in float)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelUp) + " × (" + std::to_string(c.level) + " − 1)");
        UnitRarityStatusesData status;
        status.LevelUpMaxHp = c.levelUp;
        status.LevelUpAttack = c.levelUp;
        EXPECT_EQ(UnitStatusCalculator::GetAdditionalMaxHpByLevel(status, c.level), c.part);
        EXPECT_EQ(UnitStatusCalculator::GetAdditionalAttackByLevel(status, c.level), static_cast<float>(c.part));
    }
}

TEST_F(StatusFormulaTest, AttackAddsItsPartsInSinglePrecisionInTheirOrder) {
    // Set 99: rank 1 holds item 901 (attack 7, HP 3) in slot 1, nothing else.
    SampleWorld::AddRows<Equipments>(R"([{"EquipmentId":901,"Rank":1,"MaxHp":3,"Attack":7,"Name":"x"}])");
    SampleWorld::AddRows<EquipmentRanks>(R"([{"EquipmentRankId":99,"Rank":1,"EquipmentId1":901}])");
    UnitsData master;
    master.EquipmentRankId = 99;
    UnitRarityStatusesData status;

    // (10.5 + 20 × 1) + 7 = 37.5 at level 2, rank 2.
    status.Attack = 10.5f;
    status.LevelUpAttack = 20;
    EXPECT_EQ(UnitStatusCalculator::CalculateUnitAttack(master, status, std::nullopt, 2, 2), 37.5f);

    // Above 2^24 floats step by 2, halves going to the even neighbour. Status 2^24,
    // level part 1, rank part 1 (item 901 with attack 1):
    //   (2^24 + 1) + 1 → 2^24 + 1 → 2^24 (each sum a tie, kept at the even 2^24)
    // where adding the two parts first would give the exact 2^24 + 2.
    SampleWorld::ReplaceRows<Equipments>(R"([{"EquipmentId":901,"Rank":1,"MaxHp":3,"Attack":1,"Name":"x"}])");
    status.Attack = 16777216.0f;
    status.LevelUpAttack = 1;
    EXPECT_EQ(UnitStatusCalculator::CalculateUnitAttack(master, status, std::nullopt, 2, 2), 16777216.0f);

    // HP stays in integers: 100 + 1 × 1 + 3.
    status.MaxHp = 100;
    status.LevelUpMaxHp = 1;
    EXPECT_EQ(UnitStatusCalculator::CalculateUnitMaxHp(master, status, std::nullopt, 2, 2), 104);
}

TEST_F(StatusFormulaTest, EquipmentListsHoldSixEntriesInSlotOrder) {
    const auto row = EquipmentRanks::GetData(1, 2);
    ASSERT_TRUE(row);
    const auto items = UnitStatusCalculator::GetEquipmentList(row.get());
    ASSERT_EQ(items.size(), 6u);
    for (int slot = 0; slot < 6; ++slot) {
        ASSERT_TRUE(items[static_cast<std::size_t>(slot)]);
        EXPECT_EQ(items[static_cast<std::size_t>(slot)]->EquipmentId, 7 + slot);
    }
    // No row: the rows of equipment id 0, which the sample does not have.
    const auto none = UnitStatusCalculator::GetEquipmentList(nullptr);
    ASSERT_EQ(none.size(), 6u);
    for (const auto& item : none) EXPECT_FALSE(item);
}

TEST(StrengthTest, SumsAttackAndHpThenTenTimesTheWalkSpeedInSinglePrecision) {
    struct Case {
        int maxHp;
        float attack;
        float walkSpeed;
        float value;
    };
    const Case cases[] = {
        {1000, 250.5f, 1.2f, 1262.5f}, // (250.5 + 1000) + 12.0 (1.2f × 10 rounds to 12 exactly)
        {2638, 587.0f, 1.0f, 3235.0f}, // (587 + 2638) + 10
        {530, 107.0f, 1.5f, 652.0f},   // (107 + 530) + 15
        {0, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const Strength strength(c.maxHp, c.attack, c.walkSpeed);
        EXPECT_EQ(strength.Value(), c.value) << c.maxHp;
    }
    const Strength a(1000, 250.5f, 1.2f);
    const Strength b(1262.5f);
    const Strength c(1262.0f);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a.Equals(&c));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ(Strength(-0.0f).GetHashCode(), Strength(0.0f).GetHashCode());
}

TEST(SkillMaxLevelTableTest, RankRCoversLevelsFiveRMinusFourToFiveR) {
    for (int rank = 1; rank <= 10; ++rank) {
        const auto row = SkillMaxLevelTable::GetData(rank);
        ASSERT_TRUE(row) << rank;
        EXPECT_EQ(row->Rank, rank);
        EXPECT_EQ(row->MinLevel, 5 * rank - 4);
        EXPECT_EQ(row->MaxLevel, 5 * rank);
    }
    EXPECT_EQ(SkillMaxLevelTable::GetData(10)->MinLevel, 46);
    for (int rank : {0, 11, -1}) EXPECT_FALSE(SkillMaxLevelTable::GetData(rank)) << rank;
}

} // namespace
