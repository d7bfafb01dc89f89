/*
 * Fills two maps of stat sheets at construction from the battle hand-off: allies keyed by unit id,
 * enemies keyed by the id of their stage row. The alignment bonuses are worked out from the whole
 * list of ally units and then set on the finished sheets through GetAlly, so the ally map has to
 * be filled first. Enemy sheets are given no alignment bonus here. Development builds have a
 * second loader that puts allies from a debug record into the same ally map.
 */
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
#include "engine/base/Log.h"

#if QUARN_DEVELOPMENT_BUILD
#include "src/Data/MasterModel/Skill/SkillTables.h"
#include "src/Data/MasterModel/Unit/UnitTables.h"
#include "src/Data/Unit/UnitDefine.h"
#include "src/Data/User/Unit/UnitList.h"
#include "src/Data/User/Unit/UserUnitSkills.h"
#include "src/Debug/BattleDebug/BattleData.h"

#include <algorithm>
#include <any>
#endif

namespace AppBattle {

namespace {

void AddOnce(SheetMap& map, std::int32_t key, std::shared_ptr<IBattleUnitData> sheet) {
    // emplace leaves an existing entry alone and reports false, so on a duplicate the first sheet
    // stays in the map and the second is dropped with the throw.
    if (!map.emplace(key, std::move(sheet)).second) {
        throw Engine::DuplicateKeyException(
            Engine::Format("An item with the same key has already been added. Key: {0}", key));
    }
}

// Null for a key that has no sheet; ApplyAlignmentBonuses relies on this to pass over unknown
// units.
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
    // Without a deck the ally map stays empty, and the constructor still goes on to load the
    // enemies.
    if (!deck) return;
    // Collected in a list of their own because the bonus search takes the whole team at once, not
    // one unit at a time.
    Quarn::Domain::AlignmentUp::UnitDataList units;
    for (const auto& cell : deck->TeamCellModels()) {
        if (!cell) continue;
        auto unitData = cell->UnitData();
        if (unitData) units.push_back(std::move(unitData));
    }
    for (const auto& unitData : units) {
        AddOnce(allies, unitData->UnitId(), std::make_shared<BattleUnitData>(unitData));
    }
    ApplyAlignmentBonuses(units);
}

void UnitDataProvider::ApplyAlignmentBonuses(const Quarn::Domain::AlignmentUp::UnitDataList& units) {
    Quarn::Domain::AlignmentUp::AlignmentUpSearcher searcher;
    const auto bonuses = searcher.GetAlignmentUpRateEachUnits(units);
    // With no bonus list the sheets keep the alignment rate they had, which is null on a new
    // sheet.
    if (!bonuses) return;
    for (const auto& bonus : *bonuses) {
        if (const auto sheet = GetAlly(bonus->UnitId())) sheet->SetAlignmentUpStatus(bonus);
    }
}

void UnitDataProvider::LoadEnemies() {
    for (const auto& stageEnemy : BattleDataController::Instance().StageEnemies()) {
        if (!stageEnemy) continue;
        const BattleEnemyData::EnemyParameter param{
            stageEnemy->IsBoss(),      stageEnemy->BossPriority(), stageEnemy->IsNamed(),    stageEnemy->DropCost(),
            stageEnemy->SkillLevel1(), stageEnemy->SkillLevel2(),  stageEnemy->SkillLevel3()};
        // Asked quietly: a missing row is reported here once, naming the enemy and
        // its stage row, and its sheet stands empty (every value 0).
        auto row = Quarn::Domain::MasterModel::UnitEnemies::GetInstance().GetData(stageEnemy->EnemyId());
        std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unitData;
        if (row) {
            unitData = Quarn::Domain::Chara::UnitDataFactory::GetEnemyUnit(row, stageEnemy->EnemyLevel());
        } else {
            Engine::Log::Error(Engine::Format("戦闘ユニットの敵データがありません EnemyId:{0} StageEnemyId:{1}",
                                              stageEnemy->EnemyId(), stageEnemy->Id()));
        }
        // Keyed by the stage row, not by EnemyId, so the same enemy can stand in one stage several
        // times.
        AddOnce(enemies, stageEnemy->Id(),
                std::make_shared<BattleEnemyData>(std::move(unitData), param, std::move(row)));
    }
}

#if QUARN_DEVELOPMENT_BUILD
void UnitDataProvider::LoadAllies_Debug() {
    namespace Master = Quarn::Domain::MasterModel;
    const auto& slots = BattleDebug::BattleData::_battleData()._teamData._slotDataDic;
    Quarn::Domain::AlignmentUp::UnitDataList units;
    std::vector<Quarn::Api::Response::User::UnitSkill> skills;
    // Slots are looked up by number, so allies are added in slot order however the dictionary is
    // sorted; an unfilled slot is skipped.
    for (std::int32_t slot = 1; slot <= Quarn::Domain::User::Unit::SortieUnitMax; ++slot) {
        const auto found = slots.find(slot);
        if (found == slots.end()) continue;
        const auto& data = found->second;
        const auto master = Master::Units::Get(data._unitId);
        if (!master) {
            Engine::Log::Error(Engine::Format("debug battle team: slot {0} names unit {1}, which has no Units row",
                                              slot, data._unitId));
            continue;
        }
        auto unitData = Quarn::Domain::Chara::UnitDataFactory::GetUnitByMaster(
            master, data._unitLevel, Quarn::Domain::Chara::UnitDefine::MAX_LEVEL, data._unitRarity, data._unitRank,
            false);
        AddOnce(allies, unitData->UnitId(), std::make_shared<BattleUnitData>(unitData));
        units.push_back(unitData);
        // Skill numbers start at 1 and the array at 0: skill number 2 reads levels[1], which is
        // _unitSkill2Level.
        const std::int32_t levels[] = {data._unitSkill1Level, data._unitSkill2Level, data._unitSkill3Level};
        const auto groupSlots = Master::SkillGroups::GetInstance().Get(master->SkillGroupId);
        for (std::int32_t number = 1; number <= 3; ++number) {
            const auto row = std::find_if(groupSlots.begin(), groupSlots.end(),
                                          [&](const auto& groupSlot) { return groupSlot->SkillNumber == number; });
            if (row == groupSlots.end()) continue;
            skills.push_back({data._unitId, number, (*row)->SkillId, levels[number - 1]});
        }
    }
    // The search sees only the units added by this call; allies already in the map do not count
    // towards these bonuses.
    ApplyAlignmentBonuses(units);
    // std::any matches by exact type, so a changed element type in skills would still compile here
    // and could only fail at run time.
    Quarn::Domain::User::UserUnitSkills::Instance()->Update(std::any(std::move(skills)));
}
#endif

} // namespace AppBattle
