/*
 * Gives each test a small, known set of master data in the tables that the unit classes look up by
 * id. The fixture empties every registered table, then passes JSON text through LoadRows, which
 * finds a table by name and fills it. The rows depend on each other by id: a unit leads to its
 * status by unit and rarity, and to its alignments through the alignment group. Teardown empties
 * the tables again, because the registry is shared by the whole process.
 */
#pragma once
// Master data for the supporter and enemy unit data: every master table emptied,
// then a few rows of units, rarity statuses, enemies and alignments written out
// here, so each expected number can be worked out by hand.

#include "src/Data/Master/Registry/MasterTableRegistry.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace FeatureClientsB {

// The function returns void so that it can use ASSERT. A failure marks the test as failed but
// leaves only this function, so SetUp goes on with the next table.
inline void LoadRows(const char* table, const std::string& json) {
    App::IMasterTable* found = App::MasterTableRegistry::Find(table);
    ASSERT_NE(found, nullptr) << table;
    ASSERT_TRUE(found->LoadLocalData(json)) << table;
}

class UnitWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears every table and not just the five filled below, so rows loaded by an earlier test
        // can't affect a lookup.
        for (const auto& entry : App::MasterTableRegistry::Entries()) entry.Instance().DeleteData();
        // Unit 1003: group 103, alignments 12 (a soldier type) and 205; unit 1010 without alignments.
        LoadRows("Units", R"([
            {"Id": 1, "UnitId": 1003, "Name": "アリア", "NameRuby": "ありあ", "InitialRarity": 3, "UnitGroupId": 103,
             "SkillGroupId": 1003, "EquipmentRankId": 7, "AlignmentGroupId": 31, "ImageName": "1003",
             "SkeletonImageName": "2003", "IsShow": 1},
            {"Id": 2, "UnitId": 1010, "Name": "ボブ", "NameRuby": "ぼぶ", "InitialRarity": 2, "UnitGroupId": 110,
             "SkillGroupId": 1010, "EquipmentRankId": 1, "AlignmentGroupId": 0, "ImageName": "1010", "IsShow": 1}
        ])");
        // One rarity for each unit: 1003 has only 4 and 1010 only 2. Tests use any other pair to
        // reach the missing-status path, so adding rows here can change what they prove.
        LoadRows("UnitRarityStatuses", R"([
            {"Id": 1, "UnitId": 1003, "Rarity": 4, "Cost": 9, "WalkSpeed": 1.5, "MaxHp": 500, "Attack": 100,
             "LevelUpMaxHp": 10, "LevelUpAttack": 3, "KnockBackAttack": 130, "KnockBackResist": 90,
             "Critical": 700, "AttackRangeType": 2, "ShotRelativePosition": 20},
            {"Id": 2, "UnitId": 1010, "Rarity": 2, "Cost": 4, "WalkSpeed": 2.0, "MaxHp": 300, "Attack": 50,
             "LevelUpMaxHp": 5, "LevelUpAttack": 1, "KnockBackAttack": 100, "KnockBackResist": 100,
             "Critical": 100, "AttackRangeType": 1}
        ])");
        LoadRows("Alignments", R"([
            {"AlignmentId": 205, "Name": "火"}, {"AlignmentId": 12, "Name": "槍兵"}, {"AlignmentId": 7, "Name": "弓兵"}
        ])");
        // Row order matters: 205 stands before 12 in group 31, which lets a test tell the first
        // alignment from the first soldier type.
        LoadRows("AlignmentGroups", R"([
            {"AlignmentGroupId": 31, "AlignmentId": 205}, {"AlignmentGroupId": 31, "AlignmentId": 12},
            {"AlignmentGroupId": 52, "AlignmentId": 7}
        ])");
        // Enemy 50010 of the examples; 50020 with unset knock-back values.
        LoadRows("UnitEnemies", R"([
            {"Id": 1, "UnitId": 50010, "UnitGroupId": 510, "SkillGroupId": 0, "AlignmentGroupId": 52,
             "Name": "ゴブリン", "WalkSpeed": 1.25, "MaxHp": 500, "Attack": 40, "Critical": 300,
             "AttackRangeType": 1, "KnockBackAttack": 1, "KnockBackResist": 5, "LevelUpMaxHp": 12.5,
             "LevelUpAttack": 3.25, "ImageName": "5010"},
            {"Id": 2, "UnitId": 50020, "UnitGroupId": 520, "Name": "オーク", "WalkSpeed": 1.0, "MaxHp": 900,
             "Attack": 80, "Critical": 0, "KnockBackAttack": 0, "KnockBackResist": -1, "LevelUpMaxHp": 0,
             "LevelUpAttack": 0, "ImageName": "5020"}
        ])");
    }
    void TearDown() override {
        for (const auto& entry : App::MasterTableRegistry::Entries()) entry.Instance().DeleteData();
    }

    // New for each test and constructed before SetUp runs, so messages from one test don't count
    // in another.
    TestSupport::LogCapture log;
};

} // namespace FeatureClientsB
