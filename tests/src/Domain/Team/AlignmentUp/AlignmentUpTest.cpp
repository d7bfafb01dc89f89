// The alignment bonus search over a unit set and the per-unit rates.

#include "src/Domain/Team/AlignmentUp/AlignmentUpSearcher.h"
#include "src/Domain/Team/AlignmentUp/AlignmentUpStatus.h"

#include "src/Data/Master/Registry/MasterTableRegistry.h"
#include "src/Data/Unit/UnitDataFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Quarn::Domain::AlignmentUp;
using Quarn::Domain::Chara::UnitDataFactory;
using Quarn::Domain::MasterModel::AlignmentUpStatusType;

// Fills one master table, found by name, from JSON rows. A failed assertion returns from this
// helper only, so the calling test goes on with the table unfilled; the table's name in the
// message shows which one it was.
void LoadRows(const char* table, const std::string& json) {
    App::IMasterTable* found = App::MasterTableRegistry::Find(table);
    ASSERT_NE(found, nullptr) << table;
    ASSERT_TRUE(found->LoadLocalData(json)) << table;
}

// Units 1..4 carry alignment 7 (unit 2 twice, through its group) and unit 4 also
// alignment 8; alignment 9 has no bonus row.
class AlignmentUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables are shared by the whole process, so rows from earlier tests are dropped
        // before this set is loaded.
        for (const auto& entry : App::MasterTableRegistry::Entries()) entry.Instance().DeleteData();
        LoadRows("Units", R"([
            {"Id": 1, "UnitId": 1, "Name": "A", "InitialRarity": 1, "UnitGroupId": 1, "AlignmentGroupId": 70,
             "ImageName": "1", "IsShow": 1},
            {"Id": 2, "UnitId": 2, "Name": "B", "InitialRarity": 1, "UnitGroupId": 2, "AlignmentGroupId": 77,
             "ImageName": "2", "IsShow": 1},
            {"Id": 3, "UnitId": 3, "Name": "C", "InitialRarity": 1, "UnitGroupId": 3, "AlignmentGroupId": 70,
             "ImageName": "3", "IsShow": 1},
            {"Id": 4, "UnitId": 4, "Name": "D", "InitialRarity": 1, "UnitGroupId": 4, "AlignmentGroupId": 78,
             "ImageName": "4", "IsShow": 1},
            {"Id": 5, "UnitId": 5, "Name": "E", "InitialRarity": 1, "UnitGroupId": 5, "AlignmentGroupId": 90,
             "ImageName": "5", "IsShow": 1}
        ])");
        LoadRows("UnitRarityStatuses", R"([
            {"Id": 1, "UnitId": 1, "Rarity": 1, "MaxHp": 100}, {"Id": 2, "UnitId": 2, "Rarity": 1, "MaxHp": 100},
            {"Id": 3, "UnitId": 3, "Rarity": 1, "MaxHp": 100}, {"Id": 4, "UnitId": 4, "Rarity": 1, "MaxHp": 100},
            {"Id": 5, "UnitId": 5, "Rarity": 1, "MaxHp": 100}
        ])");
        LoadRows("Alignments", R"([
            {"AlignmentId": 7, "Name": "弓兵"}, {"AlignmentId": 8, "Name": "騎兵"}, {"AlignmentId": 9, "Name": "火"}
        ])");
        // A unit reaches its alignments through its group. Group 78 lists alignment 8 before 7,
        // and the order in which the rates test expects the statuses rests on that; group 77 lists
        // alignment 7 twice to test that a unit is counted once.
        LoadRows("AlignmentGroups", R"([
            {"AlignmentGroupId": 70, "AlignmentId": 7}, {"AlignmentGroupId": 77, "AlignmentId": 7},
            {"AlignmentGroupId": 77, "AlignmentId": 7}, {"AlignmentGroupId": 78, "AlignmentId": 8},
            {"AlignmentGroupId": 78, "AlignmentId": 7}, {"AlignmentGroupId": 90, "AlignmentId": 9}
        ])");
    }
    void TearDown() override {
        for (const auto& entry : App::MasterTableRegistry::Entries()) entry.Instance().DeleteData();
    }
    // Loads the bonus rows with the given carrier counts as conditions. Both rows are attack
    // bonuses, 500 for alignment 7 and 300 for alignment 8, in ten-thousandths: 500 raises a rate
    // from 10000 to 10500.
    void Bonuses(int condition7, int condition8) {
        LoadRows("AlignmentUpStatuses", R"([
            {"AlignmentId": 7, "EffectConditionValue": )" +
                                            std::to_string(condition7) +
                                            R"(, "EffectType": 2, "EffectValue": 500, "Name": "弓兵"},
            {"AlignmentId": 8, "EffectConditionValue": )" +
                                            std::to_string(condition8) +
                                            R"(, "EffectType": 2, "EffectValue": 300, "Name": "騎兵"}
        ])");
    }
    // Builds the units in the order of the ids, which the searches keep in their results.
    static UnitDataList Units(std::initializer_list<int> ids) {
        UnitDataList units;
        for (const int id : ids) units.push_back(UnitDataFactory::GetUnit(id, 1, 1, 1, false));
        return units;
    }
    static std::vector<int> Ids(const UnitDataList& units) {
        std::vector<int> ids;
        for (const auto& unit : units) ids.push_back(unit->UnitId());
        return ids;
    }
};

// Units 3, 2 and 1 carry alignment 7, which makes exactly the 3 required. Unit 5 has only
// alignment 9, without a bonus row, and alignment 8 is absent since unit 4 is not in the set. The
// targets come back in the set's order, not by id.
TEST_F(AlignmentUpTest, ConditionIsMetAtItsCountInSetOrder) {
    Bonuses(3, 1);
    AlignmentUpSearcher searcher;
    // Unit 2 carries alignment 7 twice and still counts once.
    const auto statuses = searcher.Search(Units({3, 2, 5, 1}));
    ASSERT_TRUE(statuses);
    ASSERT_EQ(statuses->size(), 1u);
    EXPECT_EQ(statuses->at(0)->AlignmentName(), "弓兵");
    EXPECT_EQ(statuses->at(0)->EffectType(), AlignmentUpStatusType::Attack);
    EXPECT_EQ(statuses->at(0)->EffectValue(), 500);
    EXPECT_EQ(Ids(statuses->at(0)->TargetUnits()), (std::vector<int>{3, 2, 1}));
    // Two carriers are not enough for a condition of 3.
    const auto tooFew = AlignmentUpSearcher().Search(Units({3, 2, 5}));
    // The two calls differ when no condition is met: Search returns an empty list, while the rates
    // call returns null.
    ASSERT_TRUE(tooFew);
    EXPECT_TRUE(tooFew->empty());
    EXPECT_FALSE(AlignmentUpSearcher().GetAlignmentUpRateEachUnits(Units({3, 2, 5})));
}

// An empty set gives null from both calls, even with conditions of 1, so callers must test the
// pointer before looking at the list.
TEST_F(AlignmentUpTest, EmptySetGivesNone) {
    Bonuses(1, 1);
    EXPECT_FALSE(AlignmentUpSearcher().Search({}));
    EXPECT_FALSE(AlignmentUpSearcher().GetAlignmentUpRateEachUnits({}));
}

// Unit 4 alone meets alignment 8's condition of 1, and units 4 and 1 together meet alignment 7's
// condition of 2. Unit 4 gets 10000 + 300 + 500 = 10800 and unit 1 gets 10000 + 500 = 10500. Unit
// 5 has no bonus and so no entry.
TEST_F(AlignmentUpTest, RatesAddUpPerKindAndUnitsOutsideGetNoEntry) {
    Bonuses(2, 1);
    const auto units = AlignmentUpSearcher().GetAlignmentUpRateEachUnits(Units({5, 4, 1}));
    ASSERT_TRUE(units);
    // Statuses in order of first appearance: 8 (unit 4), then 7 (units 4 and 1).
    ASSERT_EQ(units->size(), 2u);
    EXPECT_EQ(units->at(0)->UnitId(), 4);
    EXPECT_EQ(units->at(0)->AttackUpRate().TenThousand(), 10800);
    EXPECT_EQ(units->at(0)->HpUpRate().TenThousand(), 10000);
    EXPECT_EQ(units->at(0)->MoveSpeedUpRate().TenThousand(), 10000);
    EXPECT_EQ(units->at(1)->UnitId(), 1);
    EXPECT_EQ(units->at(1)->AttackUpRate().TenThousand(), 10500);
}

// A rate starts at 10000. The status without targets and the one for unit 2 are ignored, so HP
// stays there; the one for unit 1 adds 700 and gives 10700. A status of type 4 changes none of the
// three rates, even though it names the unit.
TEST_F(AlignmentUpTest, UnitKeepsOnlyBonusesThatNameIt) {
    AlignmentUpUnit unit(1);
    EXPECT_EQ(unit.HpUpRate().TenThousand(), 10000);
    unit.AddAlignmentUpStatus(std::make_shared<AlignmentUpStatus>("x", AlignmentUpStatusType::HP, 700, UnitDataList{}));
    unit.AddAlignmentUpStatus(std::make_shared<AlignmentUpStatus>("y", AlignmentUpStatusType::HP, 700, Units({2})));
    EXPECT_EQ(unit.HpUpRate().TenThousand(), 10000);
    unit.AddAlignmentUpStatus(std::make_shared<AlignmentUpStatus>("z", AlignmentUpStatusType::HP, 700, Units({1})));
    unit.AddAlignmentUpStatus(
        std::make_shared<AlignmentUpStatus>("w", static_cast<AlignmentUpStatusType>(4), 900, Units({1})));
    EXPECT_EQ(unit.HpUpRate().TenThousand(), 10700);
    EXPECT_EQ(unit.AttackUpRate().TenThousand(), 10000);
    EXPECT_EQ(unit.MoveSpeedUpRate().TenThousand(), 10000);
}

} // namespace
