// Unit data built from master rows and from the player's units: levels, caps,
// rarities and ranks, the status it works out, alignments, equality and what an
// object missing its rows reads as.

#include "tests/src/Data/Unit/SampleWorld.h"

#include "src/Battle/Engine/Skill/AllySkillGroup.h"
#include "src/Data/MasterModel/Unit/AlignmentTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Unit/UnitData.h"
#include "src/Data/Unit/UnitDataFactory.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Quarn::Domain::Chara;
using Quarn::Domain::MasterModel::AlignmentGroups;
using Quarn::Domain::MasterModel::Units;

// Flattens the alignments to their ids in list order and keeps duplicates, so comparing the result
// with a vector checks the order as well as the contents. An entry is dereferenced without a null
// check.
std::vector<int> AlignmentIds(const IUnitData& unit) {
    std::vector<int> ids;
    for (const auto& alignment : unit.Alignments()) ids.push_back(alignment->AlignmentId);
    return ids;
}

class UnitDataTest : public SampleWorld::SampleWorldTest {
protected:
    // GoogleTest builds a new fixture for each test and constructs its members before SetUp runs,
    // so the capture object already exists while the sample tables load.
    TestSupport::LogCapture log;
};

// No level, rarity or rank is passed here. The rarity comes from the unit's InitialRarity and the
// status from the row of that rarity.
TEST_F(UnitDataTest, TheMinimumStatusIsLevelOneAtTheInitialRarity) {
    // 1002: InitialRarity 2; rarity 2 row: MaxHp 530, Attack 107, Cost 6, WalkSpeed 90,
    // Critical 700, long range, knock-back 120 and 110, shot position 20.
    const auto unit = UnitDataFactory::GetUnitMinStatus(1002);
    EXPECT_EQ(unit->Level(), 1);
    EXPECT_EQ(unit->MaxLv(), 100);
    EXPECT_EQ(unit->RareId(), 2);
    EXPECT_EQ(unit->Rank().Value(), 1);
    EXPECT_EQ(unit->MaxHp(), 530); // 530 + 0 + nothing completed, no map
    // Exact comparison works for these floats because whole numbers and halves of this size have
    // an exact single precision form.
    EXPECT_EQ(unit->Attack(), 107.0f);
    EXPECT_EQ(unit->UnitId(), 1002);
    EXPECT_EQ(unit->GroupId(), 2);
    EXPECT_EQ(unit->Name(), "ベルナ");
    EXPECT_EQ(unit->NameRuby(), "べるな");
    EXPECT_EQ(unit->ImageId(), 1002);
    EXPECT_EQ(unit->SkeletonImageId(), 1002);
    EXPECT_EQ(unit->EquipmentRankId(), 2);
    EXPECT_EQ(unit->Cost(), 6);
    EXPECT_EQ(unit->WalkSpeed(), 90.0f);
    EXPECT_EQ(unit->KnockBackAttack(), 120);
    EXPECT_EQ(unit->KnockBackResist(), 110);
    // 700 parts of ten thousand is a rate of 0.07, so the part has to be named along with the
    // number.
    EXPECT_EQ(unit->Critical(), PartRate(PartRate::Part::TenThousand, 700.0f));
    EXPECT_EQ(unit->AttackRangeType(), AttackType::Long);
    EXPECT_TRUE(unit->IsAlly());
    EXPECT_FALSE(unit->IsEnemy());
    EXPECT_FALSE(unit->IsSupporter());
    // This asks whether a map is present at all, not whether a slot is equipped. A unit built from
    // an empty slot list does have a map, with six false entries.
    EXPECT_FALSE(unit->IsEquippedDict());
    // No group was handed in, so this is the default one the unit builds for itself.
    EXPECT_TRUE(unit->SkillGroup());
    EXPECT_EQ(unit->Strength().Value(), 1537.0f); // (107 + 530) + 90 × 10
    // The two values below are read through the concrete class. The reference form of dynamic_cast
    // throws std::bad_cast if the factory returns another type, so a wrong type fails the test
    // instead of giving a null to dereference.
    const auto& data = dynamic_cast<const UnitData&>(*unit);
    EXPECT_EQ(data.RelativePosition(), 20.0f);
    EXPECT_EQ(data.MoveSpeed(), 90.0f);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(UnitDataTest, TheFactoryBuildsTheUsualCases) {
    struct Case {
        const char* what;
        std::shared_ptr<IUnitData> unit;
        int level;
        int maxLv;
        int rarity;
        int rank;
        bool supporter;
        int maxHp;
        float attack;
    };
    // The factory calls run while this table is initialised, so all the units exist before the
    // first check. In the first case the 600 HP is 100 + 200 + 300 and the 120 attack is 20 + 40 +
    // 60: ranks 1 to 3 are completed, and rank 4 adds nothing without a map. The friend and unit
    // cases share their numbers and differ in the supporter flag.
    const Case cases[] = {
        // 1002: rarities 2 .. 4, the table's highest rank is 4; rarity 4: 650, 131, LevelUp 28 and 8.
        {"max status", UnitDataFactory::GetUnitMaxStatus(1002), 100, 100, 4, 4, false, 4022, 1043.0f},
        // 650 + 28 × 99 + 600; 131 + 8 × 99 + 120
        // 1001 rarity 2: 520, 104, LevelUp 24 and 6; rank 3 without a map counts ranks 1 and 2.
        {"friend", UnitDataFactory::GetFriend(1001, 30, 2, 3), 30, 100, 2, 3, true, 1516, 338.0f},
        // 520 + 24 × 29 + 300; 104 + 6 × 29 + 60
        {"unit", UnitDataFactory::GetUnit(1001, 30, 2, 3, false), 30, 100, 2, 3, false, 1516, 338.0f},
        // Level 120 over a cap of 100 is level 100: 460 + 22 × 99; 92 + 5 × 99.
        {"by master", UnitDataFactory::GetUnitByMaster(Units::Get(1001), 120, 100, 1, 1, false), 100, 100, 1, 1, false,
         2638, 587.0f},
        {"by master, own cap", UnitDataFactory::GetUnitByMaster(Units::Get(1001), 10, 40, 1, 1, true), 10, 40, 1, 1,
         true, 658, 137.0f}, // 460 + 22 × 9; 92 + 5 × 9
    };
    for (const Case& c : cases) {
        // The cases share the same check lines, so the trace is what tells which one failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.unit->Level(), c.level);
        EXPECT_EQ(c.unit->MaxLv(), c.maxLv);
        EXPECT_EQ(c.unit->RareId(), c.rarity);
        EXPECT_EQ(c.unit->Rank().Value(), c.rank);
        EXPECT_EQ(c.unit->IsSupporter(), c.supporter);
        EXPECT_EQ(c.unit->MaxHp(), c.maxHp);
        EXPECT_EQ(c.unit->Attack(), c.attack);
        EXPECT_TRUE(c.unit->IsAlly());
    }
}

TEST_F(UnitDataTest, APlayersUnitTakesWhatItIsNotGivenFromItsRow) {
    // The player's level has to be set before a unit is built, because it becomes the level cap
    // when none is given.
    SampleWorld::SetPlayer(40, 0);
    SampleWorld::SetOwnedUnits({SampleWorld::OwnedUnit("u-1", 1001, 30, 2, 3, {1, 2})});
    const auto owned = Quarn::Domain::User::UnitList::Instance()->GetUnit(1001);
    ASSERT_TRUE(owned);

    // Everything from the row: level 30, cap = the player's level 40, rarity 2, rank 3,
    // slots 1 and 2 of rank 3 equipped (items 13: HP 0 attack 30, and 14: HP 60).
    const auto fromRow = UnitDataFactory::GetUserUnit(owned);
    EXPECT_EQ(fromRow->Level(), 30);
    // Here the cap is the player's level of 40, not the 100 seen on units built from master rows.
    EXPECT_EQ(fromRow->MaxLv(), 40);
    EXPECT_EQ(fromRow->RareId(), 2);
    EXPECT_EQ(fromRow->Rank().Value(), 3);
    EXPECT_EQ(fromRow->IsEquippedDict(),
              (EquippedMap{{1, true}, {2, true}, {3, false}, {4, false}, {5, false}, {6, false}}));
    EXPECT_EQ(fromRow->MaxHp(), 1576);    // 520 + 24 × 29 + (100 + 200) + (0 + 60)
    EXPECT_EQ(fromRow->Attack(), 368.0f); // 104 + 6 × 29 + (20 + 40) + 30
    EXPECT_FALSE(fromRow->IsSupporter());

    // Given numbers and a slot list win: rank 4 with slot 3 (item 21: HP 80, attack 0).
    const UnitData given(owned, 50, 60, 3, 4, nullptr, std::vector<int>{3});
    // Level 50 is kept because the given cap of 60 replaces the player's level. Under a cap of 40
    // it would be cut to 40.
    EXPECT_EQ(given.Level(), 50);
    EXPECT_EQ(given.MaxLv(), 60);
    EXPECT_EQ(given.RareId(), 3);
    EXPECT_EQ(given.Rank().Value(), 4);
    EXPECT_EQ(given.MaxHp(), 2534);    // 580 + 26 × 49 + (100 + 200 + 300) + 80
    // This is the check that tells the given slot list from the row's. Slots 1 and 2 of rank 4
    // would also add 80 HP (0 + 80), so MaxHp would not change, but their attack of 40 would make
    // this 619.
    EXPECT_EQ(given.Attack(), 579.0f); // 116 + 7 × 49 + (20 + 40 + 60) + 0

    // The level stays within the cap taken from the player.
    SampleWorld::SetPlayer(20, 0);
    // The owned row still says level 30. The new unit reads the player's level again and takes the
    // smaller of 30 and 20.
    EXPECT_EQ(UnitDataFactory::GetUserUnit(owned)->Level(), 20);
}

TEST_F(UnitDataTest, SlotListsBecomeMapsOfTheSixSlots) {
    struct Case {
        std::vector<int> slots;
        EquippedMap map;
    };
    // The result has the keys 1 to 6 whatever the list holds. In the third case 0, 9 and -1 match
    // no slot and are dropped, the repeated 5 counts once, and the order of the list does not
    // matter.
    const Case cases[] = {
        {{2, 5}, {{1, false}, {2, true}, {3, false}, {4, false}, {5, true}, {6, false}}},
        {{}, {{1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}}},
        {{5, 5, 0, 9, -1, 2}, {{1, false}, {2, true}, {3, false}, {4, false}, {5, true}, {6, false}}},
        {{6, 5, 4, 3, 2, 1}, {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, true}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitData::ToEquippedMap(c.slots), c.map);
        // The same list goes through the constructor too, to show that the unit stores the map the
        // static conversion gives.
        const UnitData unit(Units::Get(1001), 1, 100, 1, 1, false, nullptr, c.slots);
        EXPECT_EQ(unit.IsEquippedDict(), c.map);
    }
}

TEST_F(UnitDataTest, AlignmentsFollowTheGroupAndTheFirstBelowOneHundredIsTheSoldierType) {
    const auto sample = UnitDataFactory::GetUnitMinStatus(1001);
    EXPECT_EQ(AlignmentIds(*sample), (std::vector<int>{1, 101}));
    ASSERT_TRUE(sample->SoldierTypeData());
    EXPECT_EQ(sample->SoldierTypeData()->Name, "歩兵");

    // Group 1 in the table order 101, 3, 2 and 77 (no Alignments row); group 2 only 100 and above.
    SampleWorld::ReplaceRows<AlignmentGroups>(R"([
        {"AlignmentGroupId":1,"AlignmentId":101},{"AlignmentGroupId":2,"AlignmentId":102},
        {"AlignmentGroupId":1,"AlignmentId":3},{"AlignmentGroupId":1,"AlignmentId":77},
        {"AlignmentGroupId":1,"AlignmentId":2},{"AlignmentGroupId":2,"AlignmentId":103}])");
    const auto mixed = UnitDataFactory::GetUnitMinStatus(1001);
    // The ids keep the order of the group rows and are not sorted. 77 is dropped because it has no
    // alignment to point to.
    EXPECT_EQ(AlignmentIds(*mixed), (std::vector<int>{101, 3, 2}));
    ASSERT_TRUE(mixed->SoldierTypeData());
    // The first match in row order wins: 101 is skipped as not below 100, then 3 is taken although
    // 2 is smaller and also qualifies.
    EXPECT_EQ(mixed->SoldierTypeData()->AlignmentId, 3);
    const auto noSoldier = UnitDataFactory::GetUnitMinStatus(1002);
    EXPECT_EQ(AlignmentIds(*noSoldier), (std::vector<int>{102, 103}));
    // With only 102 and 103 in the group nothing is below 100, so the pointer is null and callers
    // have to test it before use.
    EXPECT_FALSE(noSoldier->SoldierTypeData());
}

// The checks up to the name cover what is available before the status row is needed. Those from
// MaxHp on cover what keeps its default.
TEST_F(UnitDataTest, WithoutAStatusRowTheBuildStopsAfterTheRank) {
    // 1002 has no rarity 1.
    const auto unit = UnitDataFactory::GetUnit(1002, 10, 1, 2, true);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "レアリティデータがNull UnitID :1002, Rarity :1"));
    EXPECT_EQ(unit->Level(), 10);
    EXPECT_EQ(unit->MaxLv(), 100);
    EXPECT_EQ(unit->Rank().Value(), 2);
    EXPECT_EQ(AlignmentIds(*unit), (std::vector<int>{2, 102}));
    EXPECT_EQ(unit->UnitId(), 1002);
    EXPECT_EQ(unit->Name(), "ベルナ");
    EXPECT_EQ(unit->MaxHp(), 0);
    EXPECT_EQ(unit->Attack(), 0.0f);
    EXPECT_FALSE(unit->IsAlly());
    // The side was not set before the build stopped, and the default reads as enemy. IsEnemy alone
    // therefore does not prove that a unit was built as one.
    EXPECT_TRUE(unit->IsEnemy());
    // The call passed true for the supporter flag, so false shows that the flag is not reached.
    EXPECT_FALSE(unit->IsSupporter());
    EXPECT_FALSE(unit->SkillGroup());
    EXPECT_FALSE(unit->IsEquippedDict());
    EXPECT_EQ(unit->Critical().TenThousand(), 0);
    // This reads 0 and not the requested 1. The requested rarity appears in the logged error
    // instead.
    EXPECT_EQ(unit->RareId(), 0);
    EXPECT_EQ(unit->Cost(), 0);

    // A player's unit at a rarity without a row computes no status either.
    SampleWorld::SetPlayer(40, 0);
    SampleWorld::SetOwnedUnits({SampleWorld::OwnedUnit("u-2", 1002, 5, 1, 1, {1, 2, 3})});
    const auto owned = UnitDataFactory::GetUserUnit(Quarn::Domain::User::UnitList::Instance()->GetUnit(1002));
    EXPECT_EQ(owned->MaxHp(), 0);
    // The row has slots 1 to 3 equipped, yet no map is made, since the build ends before the slots
    // are read.
    EXPECT_FALSE(owned->IsEquippedDict());
}

// The factory hands back an object even for an unknown id or a null row. The loop relies on this,
// as it dereferences the results without a check.
TEST_F(UnitDataTest, WithoutAUnitRowTheObjectIsEmpty) {
    const std::shared_ptr<IUnitData> units[] = {
        UnitDataFactory::GetUnitMinStatus(99999),
        UnitDataFactory::GetUnitMaxStatus(99999),
        UnitDataFactory::GetDefault(),
        UnitDataFactory::GetUserUnit(nullptr),
    };
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "ユニットマスタが存在しません UnitId:99999"));
    for (const auto& unit : units) {
        EXPECT_EQ(unit->UnitId(), 0);
        EXPECT_EQ(unit->Level(), 0);
        EXPECT_EQ(unit->Name(), "");
        EXPECT_EQ(unit->Rank().Value(), 0);
        EXPECT_EQ(unit->MaxHp(), 0);
        EXPECT_TRUE(unit->Alignments().empty());
        EXPECT_FALSE(unit->SoldierTypeData());
        EXPECT_FALSE(unit->SkillGroup());
        EXPECT_FALSE(unit->IsAlly());
        // With HP, attack and walk speed all at zero the sum is (0 + 0) + 0 × 10.
        EXPECT_EQ(unit->Strength().Value(), 0.0f);
    }
    // A player's unit whose master row is missing is empty too.
    SampleWorld::SetOwnedUnits({SampleWorld::OwnedUnit("u-3", 5555, 5, 1, 1)});
    const auto owned = UnitDataFactory::GetUserUnit(Quarn::Domain::User::UnitList::Instance()->GetUnit(5555));
    // The id reads as 0 although the player's row says 5555, because it comes from the master row
    // and not from the owned one.
    EXPECT_EQ(owned->UnitId(), 0);
    EXPECT_EQ(owned->MaxHp(), 0);
}

TEST_F(UnitDataTest, EqualityNeedsTheSameValuesAndTheSameSkillGroup) {
    const auto a = UnitDataFactory::GetUnitMinStatus(1001);
    const auto& first = dynamic_cast<const UnitData&>(*a);
    EXPECT_EQ(first, first);
    // Each built with its own default skill group: not equal.
    const auto b = UnitDataFactory::GetUnitMinStatus(1001);
    const auto& second = dynamic_cast<const UnitData&>(*b);
    // The two units have the same values and their groups the same skills, so the groups are
    // compared as objects and not by content.
    EXPECT_FALSE(first == second);

    // Sharing one group takes it out of the comparison. What is left is the level in one pair and
    // the supporter flag in the other, so each inequality below has a single cause.
    const auto group = std::make_shared<Quarn::Domain::Skill::AllySkillGroup>(1001);
    const UnitData x(Units::Get(1001), 10, 100, 1, 1, false, group);
    const UnitData y(Units::Get(1001), 10, 100, 1, 1, false, group);
    const UnitData higher(Units::Get(1001), 11, 100, 1, 1, false, group);
    const UnitData lent(Units::Get(1001), 10, 100, 1, 1, true, group);
    EXPECT_EQ(x, y);
    // Equal units must have equal hashes. The unequal pairs are not checked this way, since
    // different values may share a hash.
    EXPECT_EQ(x.GetHashCode(), y.GetHashCode());
    EXPECT_FALSE(x == higher);
    EXPECT_FALSE(x == lent);

    // Strength is a new value on each read, equal every time.
    EXPECT_EQ(x.Strength(), x.Strength());
    // HP 460 + 22 × 9 = 658, attack 92 + 5 × 9 = 137, walk speed 60: (137 + 658) + 600.
    EXPECT_EQ(x.Strength().Value(), 1395.0f);
}

} // namespace
