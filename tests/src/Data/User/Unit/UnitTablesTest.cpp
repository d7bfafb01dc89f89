/*
 * Checks the owned units and their skills: how deltas change the rows, and what a unit answers
 * when its own row is combined with master data, the player's level and the clock. The fixture
 * loads small master tables, sets the level by a delta and points the game clock at a member that
 * a test can move. The table-driven cases compare both tables as one line of text; the single
 * tests cover lookups, display dates and the experience gauge.
 */
#include "tests/src/Data/User/DeltaHarness.h"

#include "src/Data/User/Unit/UnitList.h"
#include "src/Data/User/Unit/UserUnitSkills.h"

#include "src/App/Time/FakeTime.h"
#include "src/Data/MasterModel/Unit/UnitGrowthTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"

#include "engine/base/DateTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace UserTablesTests {
namespace {

using namespace Quarn::Domain::User;
using Engine::DateTime;
namespace Master = Quarn::Domain::MasterModel;

const DateTime kNow(2024, 5, 1, 12, 0, 0);

std::string Text(const Unit& unit) {
    std::string equipped;
    // Prints the numbers of the filled slots and skips the empty ones: "E25" means slots 2 and 5,
    // and a bare "E" means nothing is equipped.
    for (const auto& [slot, filled] : unit.IsEquippedDict()) {
        equipped += filled ? std::to_string(slot) : "";
    }
    return unit.Id() + ":" + std::to_string(unit.UnitId()) + " L" + std::to_string(unit.Level()) + " R" +
           std::to_string(unit.Rarity()) + " K" + std::to_string(unit.Rank()) + " X" + std::to_string(unit.TotalExp()) +
           " E" + equipped + " " + unit.CreatedAt().ToString("yyyy-MM-dd HH:mm:ss");
}

// Units | skills.
std::string UnitTables() {
    return JoinRows(*UnitList::Instance()->GetUnits(), Text) + " | " +
           JoinRows(*UserUnitSkills::Instance()->GetList(), [](const UserUnitSkill& skill) {
               return std::to_string(skill.UnitId()) + "#" + std::to_string(skill.SkillNumber()) + "=" +
                      std::to_string(skill.SkillId()) + "@" + std::to_string(skill.SkillLevel());
           });
}

// The unit, level and experience masters, the player's level and the game clock
// at kNow.
class UnitTablesTest : public ClearedTables {
protected:
    // The base clear runs first, so it cannot wipe the player's level, which is applied as a delta
    // at the end.
    void SetUp() override {
        ClearedTables::SetUp();
        // The clock text is made anew at each call from m_Now, so a test moves the time by
        // assigning that member. The lambda holds a pointer to this fixture, so TearDown must
        // remove it before the object goes away.
        App::FakeTime::SetTextSource([this] { return m_Now.ToString("yyyy-MM-dd HH:mm:ss"); });
        // One unit for each display rule: 1001 has no show date, 1002 appears one second after
        // kNow, 1003 is switched off, and 1004 has a date that does not parse. Units 1001 and 1002
        // share group 10, the other two group 20.
        ASSERT_TRUE(Master::Units::GetInstance().LoadLocalData(
            R"([{"Id":1,"UnitId":1001,"UnitGroupId":10,"Name":"アルト","Info":"剣の人","ImageName":"1001","IsShow":1,"ShowDate":""},)"
            R"({"Id":2,"UnitId":1002,"UnitGroupId":10,"Name":"アルト水着","ImageName":"1002","IsShow":1,"ShowDate":"2024-05-01 12:00:01"},)"
            R"({"Id":3,"UnitId":1003,"UnitGroupId":20,"Name":"隠し","ImageName":"1003","IsShow":0,"ShowDate":""},)"
            R"({"Id":4,"UnitId":1004,"UnitGroupId":20,"Name":"古参","ImageName":"1004","IsShow":1,"ShowDate":"not a date"}])"));
        ASSERT_TRUE(Master::UnitGroups::GetInstance().LoadLocalData(
            R"([{"Id":1,"UnitGroupId":10,"Name":"アルト"},{"Id":2,"UnitGroupId":20,"Name":"他"}])"));
        // Level n starts at 100 × (n − 1) experience; level 2 to 3 spans 200,000,000
        // above 2,900,000,000 only in the second table.
        LevelTable(100);
        PlayerLevel(10);
    }
    void TearDown() override {
        Master::Units::GetInstance().DeleteData();
        Master::UnitGroups::GetInstance().DeleteData();
        Master::UnitLevelExpSettings::GetInstance().DeleteData();
        App::FakeTime::SetTextSource({});
        ClearedTables::TearDown();
    }

    // Exp is the step from the level before, not a running total. With 100, level 10 starts at 9 ×
    // 100 = 900. A larger argument also raises the later steps to 200,000,000: with 2,900,000,000,
    // level 2 starts there and level 3 at 3,100,000,000. The rows go up to 12, beyond the player
    // levels 10 and 11 that the tests use.
    static void LevelTable(std::int64_t levelTwo) {
        std::string rows = R"([{"Level":1,"Exp":0},{"Level":2,"Exp":)" + std::to_string(levelTwo) + "}";
        for (int level = 3; level <= 12; ++level) {
            rows += R"(,{"Level":)" + std::to_string(level) + R"(,"Exp":)" +
                    (levelTwo > 100 ? std::string("200000000") : std::string("100")) + "}";
        }
        ASSERT_TRUE(Master::UnitLevelExpSettings::GetInstance().LoadLocalData(rows + "]"));
    }
    static void PlayerLevel(int level) {
        ApplyDelta(Merge("UserAttribute", R"({"Level":)" + std::to_string(level) + "}"));
    }
    // Merges, so a second call adds to the owned units or updates them and does not start over.
    static void Own(const std::string& units) { ApplyDelta(Merge("Units", units)); }

    DateTime m_Now = kNow;
};

class UnitTablesDeltas : public UnitTablesTest, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(UnitTablesDeltas, LeaveTheTablesAsExpected) {
    ApplyCase(GetParam());
    EXPECT_EQ(UnitTables(), GetParam().expected);
}

const std::string kUnitA =
    R"([{"Id":"a","UnitId":1001,"TotalExp":950,"UnitLevel":10,"Rarity":3,"Rank":2,"Equipment2":true,"Equipment5":true,"CreatedAt":"2024-04-01 09:30:00"}])";

// Units are matched by the server's Id, so "a" stays one row even when its UnitId changes from
// 1001 to 1002. The row is taken whole: a payload without rarity, rank, experience or equipment
// sets them to 0 or empty. CreatedAt is the exception, since a text that does not parse leaves the
// earlier date, here 09:30 on 1 April. Skills are matched by unit and slot number; the skill id is
// a value, not part of the key, so a changed skill replaces 501 with 511 in the same row.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitTablesDeltas,
    ::testing::Values(
        DeltaCase{"ANewIdIsAppended",
                  {Merge("Units", kUnitA), Merge("Units", R"([{"Id":"b","UnitId":1002,"UnitLevel":1}])")},
                  "a:1001 L10 R3 K2 X950 E25 2024-04-01 09:30:00 b:1002 L1 R0 K0 X0 E 0001-01-01 00:00:00 | ",
                  ""},
        DeltaCase{
            "TheSameIdIsUpdatedWhateverItsUnit",
            {Merge("Units", kUnitA),
             Merge(
                 "Units",
                 R"([{"Id":"a","UnitId":1002,"TotalExp":4000000000,"UnitLevel":11,"Rarity":4,"Rank":3,"Equipment1":true,"CreatedAt":"2024-04-02 00:00:00"}])")},
            "a:1002 L11 R4 K3 X4000000000 E1 2024-04-02 00:00:00 | ",
            ""},
        DeltaCase{"ACreatedAtThatDoesNotParseKeepsThePreviousOne",
                  {Merge("Units", kUnitA),
                   Merge("Units", R"([{"Id":"a","UnitId":1001,"UnitLevel":10,"CreatedAt":"yesterday"}])")},
                  "a:1001 L10 R0 K0 X0 E 2024-04-01 09:30:00 | ",
                  ""},
        DeltaCase{"RefreshWithNoUnitsEmpties", {Merge("Units", kUnitA), Replace("Units", "[]")}, " | ", ""},
        DeltaCase{"UnitsThatAreNotAListAreRefused",
                  {Merge("Units", kUnitA), Replace("Units", R"({"Id":"a"})")},
                  "a:1001 L10 R3 K2 X950 E25 2024-04-01 09:30:00 | ",
                  "渡されたデータがIEnumerable<Unit>型ではありません"},
        DeltaCase{
            "SkillsMergeByUnitAndSlot",
            {Merge(
                 "UnitSkills",
                 R"([{"UnitId":1001,"SkillNumber":1,"SkillId":501,"SkillLevel":1},{"UnitId":1001,"SkillNumber":2,"SkillId":502,"SkillLevel":1}])"),
             Merge(
                 "UnitSkills",
                 R"([{"UnitId":1001,"SkillNumber":2,"SkillId":502,"SkillLevel":3},{"UnitId":1002,"SkillNumber":1,"SkillId":501,"SkillLevel":1}])")},
            " | 1001#1=501@1 1001#2=502@3 1002#1=501@1",
            ""},
        // The slot keeps one row that takes the new skill, so Get reads what the
        // server holds now rather than the slot's first skill.
        DeltaCase{"ASlotWhoseSkillChangesKeepsOneRow",
                  {Merge("UnitSkills", R"([{"UnitId":1001,"SkillNumber":1,"SkillId":501,"SkillLevel":5}])"),
                   Merge("UnitSkills", R"([{"UnitId":1001,"SkillNumber":1,"SkillId":511,"SkillLevel":1}])")},
                  " | 1001#1=511@1",
                  ""},
        DeltaCase{
            "SkillRefreshWithNothingEmpties",
            {Merge("UnitSkills", R"([{"UnitId":1001,"SkillNumber":1,"SkillId":501}])"), Replace("UnitSkills", "[]")},
            " | ",
            ""},
        DeltaCase{"SkillsThatAreNotAListAreRefused",
                  {Merge("UnitSkills", "3")},
                  " | ",
                  "渡されたデータがIEnumerable<UnitSkill>型ではありません"}),
    CaseName);

TEST_F(UnitTablesTest, AnUpdatedUnitStaysTheSameObject) {
    Own(kUnitA);
    const auto unit = UnitList::Instance()->GetUnitById("a");
    // The held pointer must show level 12 after this merge, so the update has to write into the
    // existing unit and not put a new one in the list.
    Own(R"([{"Id":"a","UnitId":1001,"UnitLevel":12}])");
    EXPECT_EQ(UnitList::Instance()->Count(), 1);
    EXPECT_EQ(UnitList::Instance()->GetUnitById("a"), unit);
    EXPECT_EQ(unit->Level(), 12);
}

TEST_F(UnitTablesTest, OwnedUnitsAreFoundByMasterUnitIdOrServerId) {
    Own(R"([{"Id":"a","UnitId":1001},{"Id":"b","UnitId":1003},{"Id":"c","UnitId":1001,"UnitLevel":5}])");
    const IUserUnitDataList& units = *UnitList::Instance();
    ASSERT_NE(units.GetUnit(1001), nullptr);
    EXPECT_EQ(units.GetUnit(1001)->Id(), "a") << "the first in list order";
    EXPECT_TRUE(units.ExistsUnit(1003));
    // Unit 1002 has a master row but is not owned; the lookup answers for owned units, so it gives
    // null.
    EXPECT_EQ(units.GetUnit(1002), nullptr);
    EXPECT_FALSE(units.ExistsUnit(1002));
    EXPECT_EQ(units.GetUnit(Unit::EmptyUnitId), nullptr) << "an empty position owns nothing";
    EXPECT_EQ(units.GetUnits()->size(), 3u);

    EXPECT_EQ(UnitList::Instance()->GetUnitById("c")->Level(), 5);
    EXPECT_EQ(UnitList::Instance()->GetUnitById("A"), nullptr) << "exact text";
    // The group is not in the unit's payload. It comes from the master row: 1001 belongs to group
    // 10, which finds "a" and "c", and 1003 to group 20, which finds "b".
    EXPECT_EQ(JoinRows(UnitList::Instance()->GetListByGroupId(10), [](const Unit& u) { return u.Id(); }), "a c");
    EXPECT_EQ(JoinRows(UnitList::Instance()->GetListByGroupId(20), [](const Unit& u) { return u.Id(); }), "b");
    EXPECT_TRUE(UnitList::Instance()->GetListByGroupId(30).empty());
}

TEST_F(UnitTablesTest, MasterValuesOfAnOwnedUnit) {
    Own(R"([{"Id":"a","UnitId":1001,"Rarity":4},{"Id":"x","UnitId":9999}])");
    const auto unit = UnitList::Instance()->GetUnit(1001);
    EXPECT_EQ(unit->GroupId(), 10);
    EXPECT_EQ(unit->Name(), "アルト");
    EXPECT_EQ(unit->UnitCatchphrase(), "剣の人");
    ASSERT_NE(unit->UnitGroupMasterData(), nullptr);
    // This is the Id of the group's master row, not its UnitGroupId, which is 10.
    EXPECT_EQ(unit->UnitGroupMasterData()->Id, 1);
    EXPECT_EQ(unit->Rare(), Unit::RareCode::星4);
    EXPECT_EQ(unit->Cost(), 0);

    // A unit without a master row answers neutrally and finds its row once it
    // arrives.
    const auto orphan = UnitList::Instance()->GetUnit(9999);
    EXPECT_EQ(orphan->UnitMasterData(), nullptr);
    EXPECT_EQ(orphan->UnitGroupMasterData(), nullptr);
    EXPECT_EQ(orphan->GroupId(), 0);
    EXPECT_EQ(orphan->Name(), "");
    EXPECT_FALSE(orphan->IsDisplay());
    // The unit was already asked while its row was absent. It finds the name through the same
    // object now, so an earlier failed lookup must not be remembered.
    ASSERT_TRUE(Master::Units::GetInstance().LoadLocalData(
        R"([{"Id":9,"UnitId":9999,"UnitGroupId":20,"Name":"新顔","ImageName":"9999","IsShow":1}])"));
    EXPECT_EQ(orphan->Name(), "新顔");
    EXPECT_TRUE(orphan->IsDisplay());
}

TEST_F(UnitTablesTest, AUnitIsShownFromItsShowDateOn) {
    Own(R"([{"Id":"a","UnitId":1001},{"Id":"b","UnitId":1002},{"Id":"c","UnitId":1003},{"Id":"d","UnitId":1004}])");
    const auto shown = [](std::int32_t unitId) { return UnitList::Instance()->GetUnit(unitId)->IsDisplay(); };
    EXPECT_TRUE(shown(1001)) << "no show date";
    EXPECT_FALSE(shown(1002)) << "one second before its show date";
    EXPECT_FALSE(shown(1003)) << "not shown at all";
    EXPECT_TRUE(shown(1004)) << "a show date that is not a date";
    // The clock reads 12:00:01 now, equal to the show date of 1002, so the comparison has to
    // include the date itself.
    m_Now = kNow.AddSeconds(1);
    EXPECT_TRUE(shown(1002)) << "at its show date";
}

TEST_F(UnitTablesTest, TheExperienceGaugeIsFullAtThePlayersLevel) {
    Own(R"([{"Id":"a","UnitId":1001,"UnitLevel":10,"TotalExp":950}])");
    const auto unit = UnitList::Instance()->GetUnit(1001);
    // Starts at -1 so that the 0 expected below must have been written by the call.
    std::int64_t next = -1;
    std::int64_t now = -1;
    unit->GetNextExp(next, now);
    EXPECT_EQ(unit->MaxLevel(), 10);
    EXPECT_EQ(next, 0);
    EXPECT_FLOAT_EQ(unit->GetExpGaugeRate(), 1.0f);

    // With the cap raised to 11, the unit at level 10 can grow again: 950 − 900 = 50 experience
    // gained of the 100 up to level 11, so the gauge reads 0.5.
    PlayerLevel(11);
    unit->GetNextExp(next, now);
    EXPECT_EQ(next, 100);
    EXPECT_EQ(now, 50);
    EXPECT_FLOAT_EQ(unit->GetExpGaugeRate(), 0.5f);
}

TEST_F(UnitTablesTest, ExperienceBeyondThe32BitRangeIsCountedIn64Bits) {
    LevelTable(2'900'000'000);
    // Unit "a" stands 100,000,000 above the start of level 2, with 200,000,000 to the next level.
    // Its total exceeds the signed 32-bit maximum of 2,147,483,647. Unit "b" claims level 3 with 5
    // experience, far below that level's start, so its difference is negative and the gauge must
    // stop at 0.
    Own(R"([{"Id":"a","UnitId":1001,"UnitLevel":2,"TotalExp":3000000000},{"Id":"b","UnitId":1002,"UnitLevel":3,"TotalExp":5}])");
    std::int64_t next = 0;
    std::int64_t now = 0;
    UnitList::Instance()->GetUnit(1001)->GetNextExp(next, now);
    EXPECT_EQ(next, 200'000'000);
    EXPECT_EQ(now, 100'000'000);
    EXPECT_FLOAT_EQ(UnitList::Instance()->GetUnit(1001)->GetExpGaugeRate(), 0.5f);
    // Less experience than the level starts at (data out of step) shows an empty
    // gauge, never a negative one.
    EXPECT_FLOAT_EQ(UnitList::Instance()->GetUnit(1002)->GetExpGaugeRate(), 0.0f);
}

TEST_F(UnitTablesTest, SkillsAreReadByUnitAndSlot) {
    ApplyDelta(Merge(
        "UnitSkills",
        R"([{"UnitId":1001,"SkillNumber":1,"SkillId":501,"SkillLevel":4},{"UnitId":1001,"SkillNumber":2,"SkillId":502,"SkillLevel":2},{"UnitId":1002,"SkillNumber":1,"SkillId":601,"SkillLevel":7}])"));
    // Kept across the second delta, so the last check also shows that a merge changes the table
    // already in hand.
    const auto skills = UserUnitSkills::Instance();
    ASSERT_NE(skills->Get(1001, 2), nullptr);
    EXPECT_EQ(skills->Get(1001, 2)->SkillLevel(), 2);
    EXPECT_EQ(skills->Get(1002, 1)->SkillId(), 601);
    EXPECT_EQ(skills->Get(1002, 2), nullptr);
    EXPECT_EQ(skills->Get(1003, 1), nullptr);

    ApplyDelta(Merge("UnitSkills", R"([{"UnitId":1001,"SkillNumber":1,"SkillId":511,"SkillLevel":1}])"));
    EXPECT_EQ(skills->Get(1001, 1)->SkillId(), 511) << "the slot's current skill";
}

} // namespace
} // namespace UserTablesTests
