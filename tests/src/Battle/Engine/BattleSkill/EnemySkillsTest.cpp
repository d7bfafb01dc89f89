// The enemies' skill runners: one per skill of each enemy sheet, the sheets in
// the order the battle's stage enemies were handed over (not by row id), a
// passive battle skill for a definition without cool time.

#include "tests/src/Battle/Engine/Skill/SkillBattleFixture.h"

#include "src/Battle/Engine/BattleSkill/PassiveSkill.h"
#include "src/Battle/Engine/BattleSkill/Skill.h"
#include "src/Battle/Engine/CharaSkill/BattleCharaSkill.h"
#include "src/Battle/Engine/Units/EnemySkills.h"
#include "tests/support/BattleStageFixture.h"

#include <string>
#include <vector>

namespace SkillTests {
namespace {

// Loads master rows for two enemies, builds their sheets from those rows, and compares the runners
// that EnemySkills creates with an expected list. A unit row names a skill group, the group rows
// name skill ids, and the skill rows give name and cool time. The rows must be loaded before a
// sheet is built, and both the side's enemy map and the stage are filled before EnemySkills is
// constructed.
class EnemySkillsTest : public SkillBattleTest {
protected:
    static std::shared_ptr<AppBattle::IBattleUnitData> Sheet(int enemyId) {
        auto row = Quarn::Domain::MasterModel::UnitEnemies::GetInstance().GetData(enemyId);
        return std::make_shared<AppBattle::BattleEnemyData>(
            Quarn::Domain::Chara::UnitDataFactory::GetEnemyUnit(row, 1),
            AppBattle::BattleEnemyData::EnemyParameter{false, 0, false, 0, 1, 1, 1}, row);
    }
    // The id is the key the sheet has in sides->enemies, while enemyId is the UnitId that Sheet
    // looks up, such as 5 and 50002.
    static std::shared_ptr<Quarn::Domain::Battle::Model::BattleEnemy> StageRow(int id, int enemyId) {
        auto row = std::make_shared<Quarn::Domain::Battle::Model::BattleEnemy>();
        row->SetId(id);
        row->SetEnemyId(enemyId);
        row->SetSpawnWave(1);
        row->SetSpawnLimit(1);
        return row;
    }
};

TEST_F(EnemySkillsTest, OneRunnerPerSkillInTheHandedOverOrder) {
    LoadRows("UnitEnemies", R"([
        {"Id": 1, "UnitId": 50001, "UnitGroupId": 501, "SkillGroupId": 8, "Name": "E1", "MaxHp": 500,
         "AttackRangeType": 1, "ImageName": "50001"},
        {"Id": 2, "UnitId": 50002, "UnitGroupId": 502, "SkillGroupId": 9, "Name": "E2", "MaxHp": 500,
         "AttackRangeType": 2, "ImageName": "50002"}
    ])");
    LoadRows("EnemySkills", R"([{"Id": 1, "SkillId": 21, "Name": "S21", "CoolTime": 1000},
                                {"Id": 2, "SkillId": 31, "Name": "S31", "CoolTime": 0},
                                {"Id": 3, "SkillId": 32, "Name": "S32", "CoolTime": 5000}])");
    // Unit 50002 has group 9 and so gets skills 31 and 32 by SkillNumber; unit 50001 has group 8
    // and gets only 21.
    LoadRows("EnemySkillGroups", R"([
        {"Id": 1, "SkillGroupId": 8, "SkillNumber": 1, "SkillId": 21},
        {"Id": 2, "SkillGroupId": 9, "SkillNumber": 1, "SkillId": 31},
        {"Id": 3, "SkillGroupId": 9, "SkillNumber": 2, "SkillId": 32}])");
    // Row 5 (50002) was handed over before row 2 (50001); a sheet without skills adds nothing.
    const auto first = Sheet(50002);
    const auto second = Sheet(50001);
    sides->enemies.clear();
    sides->enemies.emplace(5, first);
    sides->enemies.emplace(2, second);
    sides->enemies.emplace(
        1, std::make_shared<AppBattle::BattleEnemyData>(nullptr, AppBattle::BattleEnemyData::EnemyParameter{}));
    // Ids 5 and 2 repeat the map keys above. Sorting by id would put 2 first and start the result
    // with S21, so this order tells the two apart.
    BattleDataController::Instance().SetStage(
        TestSupport::MakeStage(1, Quarn::Domain::MasterModel::VictoryCondition::TimeOver),
        {StageRow(5, 50002), StageRow(2, 50001)}, nullptr, nullptr);

    const AppBattle::Units::EnemySkills enemySkills(*sides);
    // The defaulted equality compares owner by pointer, so a runner must hold the very sheet
    // object put in the map, not an equal copy.
    struct Shape {
        std::string name;
        std::shared_ptr<AppBattle::IBattleUnitData> owner;
        bool passive;
        bool operator==(const Shape&) const = default;
    };
    std::vector<Shape> shapes;
    for (const auto& runner : enemySkills.Skills()) {
        const auto& skill = runner->Skill();
        shapes.push_back({skill->Name(), skill->Owner(), skill->IsPassive()});
        const bool passiveClass =
            std::dynamic_pointer_cast<Quarn::Domain::Battle::Skill::PassiveSkill>(skill) != nullptr;
        EXPECT_EQ(passiveClass, skill->IsPassive()) << skill->Name();
    }
    // Vector equality also checks the length, so a runner made for the sheet under key 1 would
    // fail here.
    EXPECT_EQ(shapes, (std::vector<Shape>{{"S31", first, true}, {"S32", first, false}, {"S21", second, false}}));
}

} // namespace
} // namespace SkillTests
