// Unit tables: the image ids derived after reading, the unit lookups with their
// warnings, character groups, rarity keys and the growth lookups at their ends.

#include "tests/src/Data/MasterModel/SampleTables.h"

#include "src/Data/MasterModel/Unit/UnitGrowthTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Quarn::Domain::MasterModel;
using MasterTablesBTests::SampleTablesTest;

// Loads small JSON tables and the sample rows and checks what the unit tables make of them: image
// ids computed while loading, lookups by unit, group and rarity, and experience summed over
// levels. The image id cases build their own table objects, while the lookup tests work on the
// shared instances and may replace their rows through LoadLocalData. A log capture is placed
// around the calls whose warnings or errors matter. This helper wraps a text in quotes for the
// JSON without escaping anything, so the text must hold no quotes or backslashes.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

TEST(UnitImageIds, DerivedFromTheImageNamesAfterReading) {
    struct Case {
        const char* name;
        std::string imageName; // JSON of the member, empty for a missing member
        std::string skeletonName;
        int imageId;
        int skeletonId;
        bool logs;
    };
    // The image id is the number in ImageName, or the unit id 5 when that is missing, unreadable
    // or zero. The skeleton id is the number in its own name, or else the image id, as with 1001
    // and an empty skeleton name. An unreadable ImageName logs one error; the unreadable skeleton
    // name "x1" adds no second one. Zero falls back without an error.
    const std::vector<Case> cases = {
        {"number, no motion image", Quoted("1001"), Quoted(""), 1001, 1001, false},
        {"number and motion number", Quoted("1001"), Quoted("2011"), 1001, 2011, false},
        {"blanks and sign are read", Quoted(" +42 "), Quoted("-7"), 42, -7, false},
        {"text falls back to the unit id", Quoted("abc"), Quoted(""), 5, 5, true},
        {"empty text falls back too", Quoted(""), Quoted("x1"), 5, 5, true},
        {"missing member falls back too", "", "", 5, 5, true},
        {"zero stands for the unit id", Quoted("0"), Quoted("0"), 5, 5, false},
        {"beyond 32 bits is no number", Quoted("2147483648"), Quoted(""), 5, 5, true},
        {"the 32-bit ends are numbers", Quoted("-2147483648"), Quoted("2147483647"), -2147483647 - 1, 2147483647,
         false},
    };
    for (const Case& c : cases) {
        // Id and UnitId differ on purpose: a fallback to 5 shows that the unit id was taken, while
        // the log message must name the row by its Id 9.
        std::string json = R"([{"Id":9,"UnitId":5)";
        // An empty case string leaves the member out of the JSON. Quoted("") is two characters
        // long, so it is written as a member with an empty value, which keeps the two cases apart.
        if (!c.imageName.empty()) json += R"(,"ImageName":)" + c.imageName;
        if (!c.skeletonName.empty()) json += R"(,"SkeletonImageName":)" + c.skeletonName;
        json += "}]";

        for (const bool enemy : {false, true}) {
            // A new capture for each run keeps the error count to this one load.
            TestSupport::LogCapture log;
            int imageId = 0;
            int skeletonId = 0;
            // Both tables must derive the ids by the same rules. Only the table name at the start
            // of the message differs.
            if (enemy) {
                UnitEnemies table;
                ASSERT_TRUE(table.LoadLocalData(json)) << c.name;
                imageId = table.GetList()[0].ImageId;
                skeletonId = table.GetList()[0].SkeletonImageId;
            } else {
                Units table;
                ASSERT_TRUE(table.LoadLocalData(json)) << c.name;
                imageId = table.GetList()[0].ImageId;
                skeletonId = table.GetList()[0].SkeletonImageId;
            }
            EXPECT_EQ(imageId, c.imageId) << c.name;
            EXPECT_EQ(skeletonId, c.skeletonId) << c.name;
            EXPECT_EQ(log.Count(Engine::LogType::Error), c.logs ? 1u : 0u) << c.name;
            if (c.logs) {
                const std::string prefix = enemy ? "UnitEnemies" : "Units";
                // Strips the quotes again, since the message shows the bare value: "abc" with its
                // quotes has 5 characters, and substr(1, 3) leaves abc. A missing and an empty
                // name both print nothing after the equals sign.
                EXPECT_EQ(log.Entries()[0].message,
                          prefix + ".ImageName に 数値以外が入っています\nId = 9\nImageName = " +
                              (c.imageName.size() > 2 ? c.imageName.substr(1, c.imageName.size() - 2) : ""))
                    << c.name;
            }
        }
    }
}

using UnitLookups = SampleTablesTest;

TEST_F(UnitLookups, GetWarnsOnlyForAMissingPositiveId) {
    struct Case {
        int unitId;
        bool found;
        bool warns;
    };
    // Unit 1012 is hidden but still found by id. Zero and negative ids give null silently, while
    // the positive id 5 is reported as missing. The message below can name 5 outright because no
    // other case warns.
    for (const Case& c : {Case{1001, true, false}, Case{1012, true, false}, Case{0, false, false},
                          Case{-1, false, false}, Case{5, false, true}}) {
        TestSupport::LogCapture log;
        EXPECT_EQ(Units::Get(c.unitId) != nullptr, c.found) << c.unitId;
        EXPECT_EQ(log.Entries().size(), c.warns ? 1u : 0u) << c.unitId;
        if (c.warns) {
            EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "ユニットマスタが存在しません UnitId:5"));
        }
    }
    // The enemy lookup differs from the unit lookup here: it warns for id 0 as well.
    TestSupport::LogCapture log;
    EXPECT_TRUE(UnitEnemies::Get(20001003));
    EXPECT_FALSE(UnitEnemies::Get(0));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "UnitEnemiesマスタが存在しません UnitId:0"));
}

TEST_F(UnitLookups, ShownUnitsAndCharacterGroups) {
    // 1012 is hidden in the sample.
    EXPECT_EQ(Units::GetAll().size(), 11u);
    // The IsShow values 1, 0, 2 and 1 show that a unit counts as shown for exactly 1, not for any
    // value other than zero. The group lookup applies the same filter and finds two of the four
    // units of group 3.
    ASSERT_TRUE(Units::GetInstance().LoadLocalData(R"([{"UnitId":1,"IsShow":1,"UnitGroupId":3,"ImageName":"1"},)"
                                                   R"({"UnitId":2,"IsShow":0,"UnitGroupId":3,"ImageName":"2"},)"
                                                   R"({"UnitId":3,"IsShow":2,"UnitGroupId":3,"ImageName":"3"},)"
                                                   R"({"UnitId":4,"IsShow":1,"UnitGroupId":3,"ImageName":"4"}])"));
    const auto shown = Units::GetAll();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->UnitId, 1);
    EXPECT_EQ(shown[1]->UnitId, 4);
    EXPECT_EQ(Units::GetListByUnitGroupId(3).size(), 2u);
    EXPECT_TRUE(Units::GetListByUnitGroupId(4).empty());
}

TEST_F(UnitLookups, SampleUnitsShareACharacterAndCarryTheirShowDate) {
    const auto group = Units::GetListByUnitGroupId(1);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[1]->UnitId, 1011);
    EXPECT_EQ(UnitEnemies::GetListByGroupID(1).size(), 1u);

    // Asserted before it is dereferenced in the next line, because a unit without a show date
    // gives an empty result, as 1001 does below.
    ASSERT_TRUE(Units::Get(1011)->ReleasedDate());
    EXPECT_EQ(Units::Get(1011)->ReleasedDate()->ToString("yyyy-MM-dd HH:mm:ss"), "2024-04-01 00:00:00");
    EXPECT_FALSE(Units::Get(1001)->ReleasedDate());
    EXPECT_TRUE(Units::Get(1001)->IsDisplayWithNotPossessed());
    EXPECT_FALSE(Units::Get(1010)->IsDisplayWithNotPossessed());

    // The row is filled by hand and belongs to no table. A text that is no date must give an empty
    // result instead of an exception.
    UnitsData notADate;
    notADate.ShowDate = "soon";
    EXPECT_FALSE(notADate.ReleasedDate());
}

TEST_F(UnitLookups, UnitGroupsFindTheRowIdOrTheGroupId) {
    // The ids are crossed on purpose: row 7 belongs to group 3, and row 3 belongs to group 8. The
    // number 3 thus finds "b" as a row id and "a" as a group id, so a mix-up of the two lookups
    // would show.
    ASSERT_TRUE(UnitGroups::GetInstance().LoadLocalData(
        R"([{"Id":7,"UnitGroupId":3,"Name":"a"},{"Id":3,"UnitGroupId":8,"Name":"b"}])"));
    EXPECT_EQ(UnitGroups::Get(7)->Name, "a");
    EXPECT_EQ(UnitGroups::GetByGroupId(3)->Name, "a");
    EXPECT_EQ(UnitGroups::Get(3)->Name, "b");
    EXPECT_FALSE(UnitGroups::GetByGroupId(7));
    EXPECT_EQ(UnitGroups::Length(), 2);
    EXPECT_EQ(UnitGroups::GetAll().size(), 2u);
}

TEST_F(UnitLookups, RarityStatusesAreKeyedByUnitAndRarity) {
    // Both rows have the same unit id, so neither may overwrite the other. Rarity 2 lies in the
    // gap between them and must not be filled from a neighbour, and the swapped pair {1, 1001}
    // finds nothing because the order within the key counts.
    ASSERT_TRUE(UnitRarityStatuses::GetInstance().LoadLocalData(
        R"([{"UnitId":1001,"Rarity":1,"MaxHp":400,"WalkSpeed":1.5},{"UnitId":1001,"Rarity":3,"MaxHp":520}])"));
    const auto& table = UnitRarityStatuses::GetInstance();
    EXPECT_EQ(table.GetData({1001, 1})->MaxHp, 400);
    EXPECT_FLOAT_EQ(table.GetData({1001, 1})->WalkSpeed, 1.5f);
    EXPECT_EQ(table.GetData({1001, 3})->MaxHp, 520);
    EXPECT_FALSE(table.GetData({1001, 2}));
    EXPECT_FALSE(table.GetData({1, 1001}));
}

TEST_F(UnitLookups, TotalExperienceAtTheEndsOfTheTable) {
    // Each row holds the step to its level, not a running total: level 3 needs 0 + 100 + 250 =
    // 350. Levels below 1 give 0, and levels beyond the last row keep its total. The largest int
    // checks that such a level causes no overflow.
    ASSERT_TRUE(UnitLevelExpSettings::GetInstance().LoadLocalData(
        R"([{"Level":1,"Exp":0},{"Level":2,"Exp":100},{"Level":3,"Exp":250}])"));
    struct Case {
        int level;
        std::int64_t total;
    };
    for (const Case& c :
         {Case{-1, 0}, Case{0, 0}, Case{1, 0}, Case{2, 100}, Case{3, 350}, Case{4, 350}, Case{2147483647, 350}}) {
        EXPECT_EQ(UnitLevelExpSettings::GetTotalExp(c.level), c.total) << c.level;
    }
    // Steps held in 64 bits add up in 64 bits.
    ASSERT_TRUE(UnitLevelExpSettings::GetInstance().LoadLocalData(
        R"([{"Level":1,"Exp":3000000000},{"Level":2,"Exp":3000000000}])"));
    // The sum of 6,000,000,000 exceeds even an unsigned 32-bit number, so a narrower running total
    // would give a wrong result here.
    EXPECT_EQ(UnitLevelExpSettings::GetTotalExp(2), 6'000'000'000);
}

TEST_F(UnitLookups, SampleGrowthTablesAtTheirEnds) {
    EXPECT_EQ(UnitLevelExpSettings::GetTotalExp(1), 0);
    EXPECT_EQ(UnitLevelExpSettings::GetTotalExp(2), 120);
    // Level 51 adds nothing to the total, as the table has no further step by then.
    EXPECT_EQ(UnitLevelExpSettings::GetTotalExp(50), UnitLevelExpSettings::GetTotalExp(51));
    EXPECT_EQ(UnitRankCostSettings::Length(), 10);
    EXPECT_EQ(UnitRankCostSettings::GetInstance().GetData(10)->CostCoin, 81000u);
    EXPECT_FALSE(UnitRankCostSettings::GetInstance().GetData(11));
    EXPECT_EQ(UnitRarityCostSettings::GetInstance().GetData(5)->CostUnitPiece, 150);
    EXPECT_TRUE(UnitExchangeSettings::GetInstance().Contains(1006));
    EXPECT_FALSE(UnitExchangeSettings::GetInstance().Contains(1007));
    EXPECT_EQ(UnitIntroductions::GetInstance().Get(1003)->CountryImage, "country_1");
    EXPECT_FALSE(UnitIntroductions::GetInstance().Get(1006));
}

} // namespace
