// The skill groups unit data builds: an ally's skills at the player's levels and
// released by the player's rank, an enemy's by slot, a lent unit's at the lender's
// levels; the skill and effect definitions they hold.

#include "tests/src/Data/Unit/SampleWorld.h"

#include "src/Api/Client/BattleSupport/BattleSupporterApiResponse.h"
#include "src/Battle/Engine/Skill/AllySkillGroup.h"
#include "src/Battle/Engine/Skill/EnemySkillGroup.h"
#include "src/Battle/Engine/Skill/SupporterSkillGroup.h"
#include "src/Data/MasterModel/Skill/SkillTables.h"
#include "src/Data/Unit/UnitDataFactory.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Quarn::Domain::Skill;
using Quarn::Domain::Units::Affiliation;
namespace Master = Quarn::Domain::MasterModel;
namespace Fx = Quarn::Domain::Skill::Effect;

struct SkillShape {
    int skillId;
    int skillNumber;
    int level;
    bool released;
    friend bool operator==(const SkillShape&, const SkillShape&) = default;
};

std::vector<SkillShape> Shapes(const IGroup& group) {
    std::vector<SkillShape> shapes;
    for (const Skill& skill : group.Skills()) {
        shapes.push_back({skill.SkillId(), skill.SkillNumber(), skill.Level(), skill.IsReleased()});
    }
    return shapes;
}

void PrintTo(const SkillShape& s, std::ostream* out) {
    *out << "{" << s.skillId << ", " << s.skillNumber << ", L" << s.level << (s.released ? ", released}" : "}");
}

class SkillGroupTest : public SampleWorld::SampleWorldTest {
protected:
    TestSupport::LogCapture log;
};

TEST_F(SkillGroupTest, AnAllyHasThePlayersLevelsAndItsRankReleasesTheSlots) {
    // Slots unlock at ranks 1, 3 and 5; unit 1001's group holds the skills 1011, 1012, 1013.
    SampleWorld::SetPlayer(40, 0);
    SampleWorld::SetOwnedUnits({SampleWorld::OwnedUnit("u-1", 1001, 30, 2, 3)});
    SampleWorld::SetUnitSkills({{1001, 1, 1011, 4}, {1001, 3, 1013, 2}, {1002, 2, 1022, 9}});
    EXPECT_EQ(Shapes(AllySkillGroup(1001)),
              (std::vector<SkillShape>{{1011, 1, 4, true}, {1012, 2, 1, true}, {1013, 3, 2, false}}));
    // Not owned: rank 0 releases nothing; no levels: level 1.
    EXPECT_EQ(Shapes(AllySkillGroup(1002)),
              (std::vector<SkillShape>{{1021, 1, 1, false}, {1022, 2, 9, false}, {1023, 3, 1, false}}));
    // A unit without a Units row has no skills.
    EXPECT_TRUE(AllySkillGroup(99999).Skills().empty());

    // Unit data without a given group carries the unit's own.
    const auto unit = Quarn::Domain::Chara::UnitDataFactory::GetUnitMinStatus(1001);
    ASSERT_TRUE(unit->SkillGroup());
    EXPECT_EQ(Shapes(*unit->SkillGroup()),
              (std::vector<SkillShape>{{1011, 1, 4, true}, {1012, 2, 1, true}, {1013, 3, 2, false}}));
}

TEST_F(SkillGroupTest, ASkillCopiesItsRowAndBuildsItsEffectsAtItsLevel) {
    const Skill skill(1001, 1011, 1, 4, Affiliation::Ally, 1);
    EXPECT_EQ(skill.Name(), "アルトの号令");
    EXPECT_EQ(skill.UnitId(), 1001);
    EXPECT_EQ(skill.CoolTime().Milliseconds, 10000);
    EXPECT_FLOAT_EQ(skill.CoolTime().Seconds, 10.0f);
    EXPECT_FALSE(skill.IsPassive());
    EXPECT_FALSE(skill.IsFirstCoolTime());
    EXPECT_EQ(skill.TargetAffiliation(), Affiliation::Ally);
    EXPECT_EQ(skill.TargetUnit(), TargetUnit::Self);
    EXPECT_EQ(skill.TargetValue(), 0);
    EXPECT_EQ(skill.ConditionAffiliation(), ConditionTargetAffiliation::Ally);
    EXPECT_EQ(skill.ConditionType(), ConditionType::SpecifiedUnit);
    EXPECT_EQ(skill.ConditionValue(), 1001); // ready while the unit itself is in the deck
    EXPECT_EQ(skill.ImageName(), "skill_1");
    ASSERT_EQ(skill.Effects().size(), 1u);
    const Fx::Effect& effect = skill.Effects()[0];
    EXPECT_EQ(effect.Name(), "攻撃力アップ");
    EXPECT_EQ(effect.ImageName(), "status_attack_up");
    EXPECT_EQ(effect.Type(), Fx::EffectType::AttackUp);
    EXPECT_EQ(effect.Level(), 4);
    EXPECT_EQ(effect.EffectValue(), 1160); // 1100 + 20 × (4 − 1)
    EXPECT_EQ(effect.LevelUpEffectValue(), 20);
    EXPECT_EQ(effect.ConditionType(), Fx::ConditionType::None);
    EXPECT_EQ(effect.ConditionValue().TenThousand(), 10000);
    EXPECT_FLOAT_EQ(effect.ConditionValue().Normalized(), 1.0f);
    EXPECT_EQ(effect.EndType(), Fx::EndType::Seconds);
    EXPECT_EQ(effect.EndValue(), 10000);

    // SkillTarget1 2 aims at the enemy side; a first use waits a cool time.
    const Skill guard(1001, 1012, 2, 1, Affiliation::Ally, 5);
    EXPECT_EQ(guard.TargetAffiliation(), Affiliation::Enemy);
    EXPECT_TRUE(guard.IsFirstCoolTime());
    // No cool time: passive.
    EXPECT_TRUE(Skill(1001, 1013, 3, 1, Affiliation::Ally, 5).IsPassive());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(SkillGroupTest, EffectValuesGrowByTheIncrementPerLevelAboveOne) {
    struct Case {
        int value;
        int increment;
        int level;
        int expected;
    };
    const Case cases[] = {
        {100, 20, 1, 100}, // the base value
        {100, 20, 5, 180}, // 100 + 20 × 4
        {100, -20, 5, 20}, // 100 − 20 × 4
        {100, 20, 0, 80},  // 100 + 20 × −1
    };
    for (const Case& c : cases) {
        Master::EffectGroupsData row;
        row.EffectValue = c.value;
        row.LevelUpEffectValue = c.increment;
        row.EffectConditionValue = 5000;
        const Fx::Effect effect(row, c.level, 1);
        EXPECT_EQ(effect.EffectValue(), c.expected) << c.level;
        EXPECT_FLOAT_EQ(effect.ConditionValue().Normalized(), 0.5f);
    }
}

TEST_F(SkillGroupTest, AnEnemyTakesSlotsOneToThreeInSlotOrderAlwaysReleased) {
    // Enemy 20001001: group 1 with the enemy skills 5011, 5012, 5013.
    const EnemySkillGroup sample(20001001, 2, 3, 4);
    EXPECT_EQ(Shapes(sample), (std::vector<SkillShape>{{5011, 1, 2, true}, {5012, 2, 3, true}, {5013, 3, 4, true}}));
    EXPECT_EQ(sample.Skills()[0].Name(), "スライムの号令");
    ASSERT_EQ(sample.Skills()[0].Effects().size(), 1u);
    EXPECT_EQ(sample.Skills()[0].Effects()[0].EffectValue(), 840); // enemy effect 800 + 40 × (2 − 1)
    EXPECT_EQ(sample.Skills()[0].Effects()[0].EndValue(), 8000);

    // Rows of the slots 3, 1 and 4 (in table order): slot 4 is left out.
    SampleWorld::ReplaceRows<Master::EnemySkillGroups>(R"([
        {"Id":1,"SkillGroupId":1,"SkillNumber":3,"SkillId":5013},
        {"Id":2,"SkillGroupId":1,"SkillNumber":1,"SkillId":5011},
        {"Id":3,"SkillGroupId":1,"SkillNumber":4,"SkillId":5012}])");
    EXPECT_EQ(Shapes(EnemySkillGroup(20001001, 7, 8, 9)),
              (std::vector<SkillShape>{{5011, 1, 7, true}, {5013, 3, 9, true}}));
    EXPECT_TRUE(EnemySkillGroup(12345, 1, 1, 1).Skills().empty());
}

TEST_F(SkillGroupTest, ALentUnitHasTheSlotsItsRecordListsAtTheRecordsLevels) {
    Quarn::Api::Response::BattleSupporterUnitApiResponse::Supporter record;
    record.UnitDetail.UnitId = 1001;
    record.UnitDetail.Rank = 3;
    record.UnitDetail.UnitSkills = {{2, 1012, 6}, {1, 1011, 5}, {1, 1011, 9}};
    // Slot 3 is not listed and is left out; the first entry of slot 1 counts; rank 3 releases slots 1 and 2.
    EXPECT_EQ(Shapes(SupporterSkillGroup(record)), (std::vector<SkillShape>{{1011, 1, 5, true}, {1012, 2, 6, true}}));
    EXPECT_EQ(Shapes(SupporterSkillGroup(1001, 2, {{1, 3}, {3, 4}})),
              (std::vector<SkillShape>{{1011, 1, 3, true}, {1013, 3, 4, false}}));
    EXPECT_TRUE(SupporterSkillGroup(1001, 5, {}).Skills().empty());
}

TEST_F(SkillGroupTest, ASlotNamingAMissingSkillIsLoggedAndLeftOut) {
    SampleWorld::ReplaceRows<Master::SkillGroups>(R"([{"Id":1,"SkillGroupId":1,"SkillNumber":1,"SkillId":9999}])");
    const AllySkillGroup group(1001);
    EXPECT_TRUE(group.Skills().empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Skill 9999 left out of unit 1001 (skill number 1)"));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}

} // namespace
