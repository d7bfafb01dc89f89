// Skill and effect tables: lookups by the skill and effect ids, skill groups,
// effect strength per skill level, slot release by rank and level-up costs.

#include "tests/src/Data/MasterModel/SampleTables.h"

#include "src/Data/MasterModel/Skill/SkillTables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using namespace Quarn::Domain::MasterModel;
using MasterTablesBTests::SampleTablesTest;

using SkillLookups = SampleTablesTest;

TEST_F(SkillLookups, SkillsAreFoundBySkillIdNotByRowIdAndTheFirstWins) {
    ASSERT_TRUE(Skills::GetInstance().LoadLocalData(
        R"([{"Id":1,"SkillId":50,"Name":"first"},{"Id":50,"SkillId":7,"Name":"other"},)"
        R"({"Id":3,"SkillId":50,"Name":"second"}])"));
    EXPECT_EQ(Skills::GetInstance().Get(50)->Name, "first");
    EXPECT_EQ(Skills::GetInstance().Get(7)->Name, "other");
    EXPECT_FALSE(Skills::GetInstance().Get(1));
    // The row id is still the key and a JSON member.
    EXPECT_EQ(Skills::GetInstance().GetData(50)->Name, "other");
    EXPECT_NE(Skills::GetInstance().GetListJson().find(R"({"Id":3,"SkillId":50)"), std::string::npos);
}

TEST_F(SkillLookups, AUnitsSkillsResolveThroughItsGroup) {
    const auto slots = SkillGroups::GetInstance().Get(2);
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->SkillNumber, 1);
    const auto skill = Skills::GetInstance().Get(slots[0]->SkillId);
    ASSERT_TRUE(skill);
    EXPECT_EQ(skill->Name, "ベルナの号令");
    const auto effects = EffectGroups::GetInstance().Get(skill->EffectGroupId);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(Effects::GetInstance().Get(effects[1]->EffectId)->Name, "クリティカル率アップ");

    const auto enemySlots = EnemySkillGroups::GetInstance().Get(4);
    ASSERT_EQ(enemySlots.size(), 3u);
    const auto enemySkill = EnemySkills::GetInstance().Get(enemySlots[2]->SkillId);
    ASSERT_TRUE(enemySkill);
    EXPECT_EQ(EnemyEffectGroups::GetInstance().Get(enemySkill->EffectGroupId).size(), 1u);
    // Ally and enemy tables are apart.
    EXPECT_FALSE(Skills::GetInstance().Get(enemySlots[2]->SkillId));

    EXPECT_TRUE(SkillGroups::GetInstance().Get(99).empty());
    EXPECT_TRUE(EffectGroups::GetInstance().Get(99).empty());
    EXPECT_FALSE(Effects::GetInstance().Get(99));
}

TEST(EffectStrength, GrowsPerSkillLevelAboveOne) {
    EffectGroupsData effect;
    effect.EffectValue = 1000;
    effect.LevelUpEffectValue = 20;
    struct Case {
        int level;
        int value;
    };
    for (const Case& c : {Case{1, 1000}, Case{2, 1020}, Case{5, 1080}, Case{0, 980}}) {
        EXPECT_EQ(effect.GetEffectValue(c.level), c.value) << c.level;
    }
    // Past the 32-bit range the value wraps as the battle's arithmetic does.
    effect.EffectValue = 2147483647;
    effect.LevelUpEffectValue = 1;
    EXPECT_EQ(effect.GetEffectValue(2), -2147483647 - 1);
}

TEST_F(SkillLookups, SlotsAreReleasedFromTheirRank) {
    // Sample: slot 1 from rank 1, slot 2 from rank 3, slot 3 from rank 5.
    struct Case {
        int slot;
        int rank;
        bool released;
    };
    for (const Case& c : {Case{1, 1, true}, Case{1, 0, false}, Case{2, 2, false}, Case{2, 3, true}, Case{3, 4, false},
                          Case{3, 5, true}, Case{3, 10, true}, Case{4, 0, true}}) {
        EXPECT_EQ(SkillUnlockRankSettings::IsReleased(c.slot, c.rank), c.released) << c.slot << "/" << c.rank;
    }
}

TEST_F(SkillLookups, LevelUpCostIsTheRowOfTheNextLevel) {
    // Sample: rows for levels 2 to 10, 500 × (level − 1)².
    struct Case {
        int level;
        std::optional<std::uint64_t> cost;
    };
    for (const Case& c : {Case{1, 500u}, Case{5, 12500u}, Case{9, 40500u}, Case{10, std::nullopt},
                          Case{0, std::nullopt}, Case{2147483647, std::nullopt}}) {
        EXPECT_EQ(SkillLevelCostSettings::GetLevelUpCost(c.level), c.cost) << c.level;
    }
    // A table that stops at level 9 cannot raise a level-9 skill.
    ASSERT_TRUE(SkillLevelCostSettings::GetInstance().LoadLocalData(R"([{"Level":9,"CostCoin":1}])"));
    EXPECT_FALSE(SkillLevelCostSettings::GetLevelUpCost(9));
    EXPECT_EQ(SkillLevelCostSettings::GetLevelUpCost(8), 1u);
}

} // namespace
