/*
 * Turns the battle's enemy stat sheets into skill runners, all at once in the constructor.
 * SheetsInOrder settles the order of the sheets, each sheet's skill group supplies the
 * definitions, and CreateSkill picks the kind of battle skill that a BattleCharaSkill then wraps.
 * The list is filled only here, so its order stays that of construction.
 */
#include "src/Battle/Engine/Units/EnemySkills.h"

#include "src/Battle/Engine/BattleSkill/PassiveSkill.h"
#include "src/Battle/Engine/BattleSkill/Skill.h"
#include "src/Battle/Engine/CharaSkill/BattleCharaSkill.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/Skill/IGroup.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"
#include "src/Battle/Presentation/Model/IBattleStageEnemy.h"

#include <algorithm>

namespace AppBattle::Units {

namespace {

// The enemy sheets in the provider's building order: the hand-off's stage
// enemies, each row id once; sheets the hand-off does not name follow in id order.
std::vector<std::shared_ptr<IBattleUnitData>> SheetsInOrder(const IUnitDataProvider& provider) {
    std::vector<std::shared_ptr<IBattleUnitData>> sheets;
    // Sheets are compared by pointer and nulls are dropped. The check is needed because the second
    // pass walks all of the provider's sheets again, including those the hand-off rows have
    // already added.
    const auto add = [&](const std::shared_ptr<IBattleUnitData>& sheet) {
        if (sheet && std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) sheets.push_back(sheet);
    };
    for (const auto& stageEnemy : BattleDataController::Instance().StageEnemies()) {
        if (stageEnemy) add(provider.GetEnemy(stageEnemy->Id()));
    }
    for (const auto& entry : provider.Enemies()) add(entry.second);
    return sheets;
}

} // namespace

EnemySkills::EnemySkills(const IUnitDataProvider& unitDataProvider) {
    for (const auto& sheet : SheetsInOrder(unitDataProvider)) {
        const auto group = sheet->SkillGroup();
        if (!group) continue;
        // Taken by reference because the definition's address goes into the alias below; a copy
        // would be gone after this pass.
        for (const auto& definition : group->Skills()) {
            // The definition lives in its group, which the alias keeps alive.
            std::shared_ptr<const Quarn::Domain::Skill::Skill> source(group, &definition);
            skills.push_back(std::make_shared<BattleCharaSkill>(CreateSkill(sheet, std::move(source))));
        }
    }
}

EnemySkills::~EnemySkills() = default;

std::shared_ptr<Quarn::Domain::Battle::Skill::ISkill>
EnemySkills::CreateSkill(std::shared_ptr<IBattleUnitData> unitData,
                         std::shared_ptr<const Quarn::Domain::Skill::Skill> source) {
    // A null source is not asked and takes the active branch.
    if (source && source->IsPassive()) {
        return std::make_shared<Quarn::Domain::Battle::Skill::PassiveSkill>(std::move(unitData), std::move(source));
    }
    return std::make_shared<Quarn::Domain::Battle::Skill::Skill>(std::move(unitData), std::move(source));
}

} // namespace AppBattle::Units
