#include "src/Battle/Engine/UnitData/UnitDataProvider.h"

#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/UnitData/BattleEnemyData.h"
#include "src/Battle/Engine/UnitData/BattleUnitData.h"
#include "src/Battle/Presentation/Model/IBattleStageEnemy.h"
#include "src/Data/Unit/UnitDataFactory.h"
#include "src/Domain/Team/AlignmentUp/AlignmentUpSearcher.h"
#include "src/Domain/Team/Model/ITeamDeckModel.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"

namespace AppBattle {

namespace {

void AddOnce(SheetMap& map, std::int32_t key, std::shared_ptr<IBattleUnitData> sheet) {
    if (!map.emplace(key, std::move(sheet)).second) {
        throw Engine::DuplicateKeyException(
            Engine::Format("An item with the same key has already been added. Key: {0}", key));
    }
}

std::shared_ptr<IBattleUnitData> Find(const SheetMap& map, std::int32_t key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

} // namespace

UnitDataProvider::UnitDataProvider() {
    LoadAllies();
    LoadEnemies();
}

std::shared_ptr<IBattleUnitData> UnitDataProvider::GetAlly(std::int32_t unitId) const { return Find(allies, unitId); }

std::shared_ptr<IBattleUnitData> UnitDataProvider::GetEnemy(std::int32_t stageEnemyId) const {
    return Find(enemies, stageEnemyId);
}

void UnitDataProvider::LoadAllies() {
    const auto& deck = BattleDataController::Instance().TeamDeck();
    if (!deck) return;
    Quarn::Domain::AlignmentUp::UnitDataList units;
    for (const auto& cell : deck->TeamCellModels()) {
        if (!cell) continue;
        auto unitData = cell->UnitData();
        if (unitData) units.push_back(std::move(unitData));
    }
    for (const auto& unitData : units) {
        AddOnce(allies, unitData->UnitId(), std::make_shared<BattleUnitData>(unitData));
    }
    Quarn::Domain::AlignmentUp::AlignmentUpSearcher searcher;
    const auto bonuses = searcher.GetAlignmentUpRateEachUnits(units);
    if (!bonuses) return;
    for (const auto& bonus : *bonuses) {
        if (const auto sheet = GetAlly(bonus->UnitId())) sheet->SetAlignmentUpStatus(bonus);
    }
}

void UnitDataProvider::LoadEnemies() {
    for (const auto& stageEnemy : BattleDataController::Instance().StageEnemies()) {
        if (!stageEnemy) continue;
        const auto row = Quarn::Domain::MasterModel::UnitEnemies::Get(stageEnemy->EnemyId());
        const BattleEnemyData::EnemyParameter param{
            stageEnemy->IsBoss(),      stageEnemy->BossPriority(), stageEnemy->IsNamed(),    stageEnemy->DropCost(),
            stageEnemy->SkillLevel1(), stageEnemy->SkillLevel2(),  stageEnemy->SkillLevel3()};
        auto unitData = Quarn::Domain::Chara::UnitDataFactory::GetEnemyUnit(row, stageEnemy->EnemyLevel());
        AddOnce(enemies, stageEnemy->Id(), std::make_shared<BattleEnemyData>(std::move(unitData), param));
    }
}

} // namespace AppBattle
