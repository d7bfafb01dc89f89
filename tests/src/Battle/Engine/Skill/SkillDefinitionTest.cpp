// Skill definitions: the values a skill and its effects take from master data at
// a level, unlocking by rank, the five skill groups, and rows the battle could
// not run, which are logged and left out.

#include "tests/src/Battle/Engine/Skill/SkillBattleFixture.h"

#include "src/Battle/Engine/Skill/EnemySkillGroup.h"
#include "src/Battle/Engine/Skill/ExchangeSkillGroup.h"
#include "src/Battle/Engine/Skill/LevelUpSkillGroup.h"
#include "src/Battle/Engine/Skill/SupporterSkillGroup.h"

#include <vector>

namespace {

using namespace SkillTests;
using Quarn::Domain::Skill::ExchangeSkillGroup;
using Quarn::Domain::Skill::IGroup;
using Quarn::Domain::Skill::Skill;
using Quarn::Domain::Units::Affiliation;

struct Shape {
    int skillId;
    int skillNumber;
    int level;
    bool released;
    friend bool operator==(const Shape&, const Shape&) = default;
};

void PrintTo(const Shape& s, std::ostream* out) {
    *out << "{" << s.skillId << ", " << s.skillNumber << ", L" << s.level << (s.released ? ", released}" : "}");
}

std::vector<Shape> Shapes(const IGroup& group) {
    std::vector<Shape> shapes;
    for (const Skill& skill : group.Skills()) {
        shapes.push_back({skill.SkillId(), skill.SkillNumber(), skill.Level(), skill.IsReleased()});
    }
    return shapes;
}

// Unit 1's group 1 holds the skills 11 (passive, enemy side), 12 (5 s, ally side)
// and 13 (1 ms, SkillTarget1 2); slot 2 unlocks at rank 3, slot 3 has no unlock row.
class SkillDefinitionTest : public SkillBattleTest {
protected:
    void SetUp() override {
        SkillBattleTest::SetUp();
        LoadRows("Units", R"([
            {"Id": 1, "UnitId": 1, "Name": "A", "InitialRarity": 1, "UnitGroupId": 11, "SkillGroupId": 1,
             "ImageName": "1", "IsShow": 1},
            {"Id": 2, "UnitId": 2, "Name": "B", "InitialRarity": 1, "UnitGroupId": 12, "SkillGroupId": 2,
             "ImageName": "2", "IsShow": 1}
        ])");
        LoadRows("SkillGroups", R"([
            {"Id": 1, "SkillGroupId": 1, "SkillNumber": 1, "SkillId": 11},
            {"Id": 2, "SkillGroupId": 1, "SkillNumber": 2, "SkillId": 12},
            {"Id": 3, "SkillGroupId": 1, "SkillNumber": 3, "SkillId": 13},
            {"Id": 4, "SkillGroupId": 2, "SkillNumber": 1, "SkillId": 999},
            {"Id": 5, "SkillGroupId": 2, "SkillNumber": 2, "SkillId": 14},
            {"Id": 6, "SkillGroupId": 2, "SkillNumber": 3, "SkillId": 11}
        ])");
        LoadRows("Skills", R"([
            {"Id": 1, "SkillId": 11, "EffectGroupId": 11, "Name": "S11", "CoolTime": 0, "SkillTarget1": 0},
            {"Id": 2, "SkillId": 12, "EffectGroupId": 12, "Name": "S12", "CoolTime": 5000, "SkillTarget1": 1},
            {"Id": 3, "SkillId": 13, "EffectGroupId": 13, "Name": "S13", "CoolTime": 1, "SkillTarget1": 2},
            {"Id": 4, "SkillId": 14, "EffectGroupId": 11, "Name": "S14", "CoolTime": 1, "SkillConditionType": 7}
        ])");
        LoadRows("EffectGroups", R"([
            {"Id": 1, "EffectGroupId": 11, "EffectId": 1, "EffectValue": 100, "LevelUpEffectValue": 20},
            {"Id": 2, "EffectGroupId": 12, "EffectId": 17, "EffectValue": 100, "LevelUpEffectValue": -20},
            {"Id": 3, "EffectGroupId": 13, "EffectId": 99, "EffectValue": 1},
            {"Id": 4, "EffectGroupId": 13, "EffectId": 5, "EffectValue": 300},
            {"Id": 5, "EffectGroupId": 13, "EffectId": 6, "EffectEndType": 3},
            {"Id": 6, "EffectGroupId": 13, "EffectId": 7, "EffectConditionType": 5}
        ])");
        LoadRows("SkillUnlockRankSettings", R"([
            {"SkillNumber": 1, "UnlockRank": 0},
            {"SkillNumber": 2, "UnlockRank": 3}
        ])");
    }
};

TEST_F(SkillDefinitionTest, ASkillTakesItsRowAndItsEffectsAtItsLevel) {
    const Skill passive(1, 11, 1, 5, Affiliation::Ally, 0);
    const Skill timed(1, 12, 2, 5, Affiliation::Ally, 0);
    const Skill quick(1, 13, 3, 1, Affiliation::Ally, 0);
    EXPECT_TRUE(passive.IsPassive());
    EXPECT_FALSE(timed.IsPassive());
    EXPECT_FALSE(quick.IsPassive());
    EXPECT_EQ(passive.TargetAffiliation(), Affiliation::Enemy); // SkillTarget1 0
    EXPECT_EQ(timed.TargetAffiliation(), Affiliation::Ally);    // 1
    EXPECT_EQ(quick.TargetAffiliation(), Affiliation::Enemy);   // 2
    ASSERT_EQ(passive.Effects().size(), 1u);
    EXPECT_EQ(passive.Effects()[0].EffectValue(), 180); // 100 + 20 × 4
    EXPECT_EQ(Skill(1, 11, 1, 1, Affiliation::Ally, 0).Effects()[0].EffectValue(), 100);
    EXPECT_EQ(timed.Effects()[0].EffectValue(), 20); // 100 − 20 × 4

    // The unlock rank of the slot: 3 releases it, 2 does not; a slot without a row is released.
    EXPECT_TRUE(Skill(1, 12, 2, 1, Affiliation::Ally, 3).IsReleased());
    EXPECT_FALSE(Skill(1, 12, 2, 1, Affiliation::Ally, 2).IsReleased());
    EXPECT_TRUE(Skill(1, 13, 3, 1, Affiliation::Ally, 0).IsReleased());
}

TEST_F(SkillDefinitionTest, EffectRowsTheBattleCouldNotRunAreLoggedAndLeftOut) {
    const Skill quick(1, 13, 3, 1, Affiliation::Ally, 0);
    ASSERT_EQ(quick.Effects().size(), 1u);
    EXPECT_EQ(quick.Effects()[0].Type(), Def::EffectType::AntiDamage);
    EXPECT_EQ(quick.Effects()[0].EffectValue(), 300);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Effect 99 of effect group 13 left out of skill 13"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "unknown EffectEndType"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "unknown EffectConditionType"));
}

TEST_F(SkillDefinitionTest, TheGroups) {
    // The exchange preview of a unit the player does not own: rank 0 releases
    // slot 1 (rank 0) and slot 3 (no row), not slot 2 (rank 3).
    const auto unit1 = Quarn::Domain::MasterModel::Units::Get(1);
    ASSERT_TRUE(unit1);
    const ExchangeSkillGroup preview(*unit1, 4);
    EXPECT_EQ(Shapes(preview), (std::vector<Shape>{{11, 1, 4, true}, {12, 2, 4, false}, {13, 3, 4, true}}));

    // A missing skill row and an unknown ready condition are logged and left out.
    log.Clear();
    const auto unit2 = Quarn::Domain::MasterModel::Units::Get(2);
    EXPECT_EQ(Shapes(ExchangeSkillGroup(*unit2, 1)), (std::vector<Shape>{{11, 3, 1, true}}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Skill 999 left out of unit 2 (skill number 1)"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "unknown SkillConditionType 7"));

    // The pending strengthening: an empty map rebuilds the skills at their levels, as new objects.
    const Quarn::Domain::Skill::LevelUpSkillGroup same(preview, {});
    EXPECT_EQ(Shapes(same), Shapes(preview));
    EXPECT_NE(&same.Skills()[0], &preview.Skills()[0]);
    EXPECT_EQ(same.Skills()[0].Effects()[0].EffectValue(), 160);
    EXPECT_EQ(Shapes(Quarn::Domain::Skill::LevelUpSkillGroup(preview, {{2, 7}, {5, 9}})),
              (std::vector<Shape>{{11, 1, 4, true}, {12, 2, 7, false}, {13, 3, 4, true}}));

    // A lent unit whose record lists slots 1 and 2 gets those two.
    EXPECT_EQ(Shapes(Quarn::Domain::Skill::SupporterSkillGroup(1, 3, {{1, 2}, {2, 6}})),
              (std::vector<Shape>{{11, 1, 2, true}, {12, 2, 6, true}}));

    // An enemy with rows of the slots 3, 1 and 4 gets slots 1 and 3 at their levels.
    LoadRows("UnitEnemies", R"([{"Id": 1, "UnitId": 50001, "UnitGroupId": 501, "SkillGroupId": 8, "Name": "E1",
                                  "MaxHp": 500, "Attack": 40, "AttackRangeType": 1, "ImageName": "50001"}])");
    LoadRows("EnemySkills", R"([{"Id": 1, "SkillId": 21, "CoolTime": 1000}, {"Id": 2, "SkillId": 23, "CoolTime": 0},
                                 {"Id": 3, "SkillId": 24, "CoolTime": 0}])");
    LoadRows("EnemySkillGroups", R"([
        {"Id": 1, "SkillGroupId": 8, "SkillNumber": 3, "SkillId": 23},
        {"Id": 2, "SkillGroupId": 8, "SkillNumber": 1, "SkillId": 21},
        {"Id": 3, "SkillGroupId": 8, "SkillNumber": 4, "SkillId": 24}])");
    EXPECT_EQ(Shapes(Quarn::Domain::Skill::EnemySkillGroup(50001, 5, 6, 7)),
              (std::vector<Shape>{{21, 1, 5, true}, {23, 3, 7, true}}));
}

} // namespace
