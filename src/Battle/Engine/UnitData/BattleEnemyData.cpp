/*
 * Builds an enemy's sheet in two stages: a constructor settles the master row, by lookup or from
 * its caller, and Build then derives the rest from it. The row may stay null for the sheet's whole
 * life. The getters therefore read it through Row, which always yields a valid reference.
 */
#include "src/Battle/Engine/UnitData/BattleEnemyData.h"

#include "src/Battle/Engine/Skill/EnemySkillGroup.h"
#include "src/Domain/Team/AlignmentUp/AlignmentUpUnit.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace AppBattle {

namespace MM = Quarn::Domain::MasterModel;

BattleEnemyData::BattleEnemyData(std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unitData,
                                 const EnemyParameter& param)
    : UnitDataSheet(std::move(unitData)), EnemyParam(param) {
    // Reads UnitData, not the parameter, which the initializer list has already moved from.
    mUnitEnemyData = MM::UnitEnemies::GetInstance().GetData(UnitData->UnitId());
    if (!mUnitEnemyData) {
        Engine::Log::Error(Engine::Format("戦闘ユニットの敵データがありません UnitId:{0}", UnitData->UnitId()));
    }
    // Runs after the lookup, because the choice of skill group depends on whether the row was
    // found.
    Build();
}

BattleEnemyData::BattleEnemyData(std::shared_ptr<const Quarn::Domain::Chara::IUnitData> unitData,
                                 const EnemyParameter& param, std::shared_ptr<const MM::UnitEnemiesData> enemyRow)
    : UnitDataSheet(std::move(unitData)), EnemyParam(param), mUnitEnemyData(std::move(enemyRow)) {
    Build();
}

void BattleEnemyData::Build() {
    m_AlignmentUpRate = std::make_shared<Quarn::Domain::AlignmentUp::AlignmentUpUnit>(UnitData->UnitId());
    SetData();
    // Without its row the enemy has no skills; that gap is reported already.
    m_SkillGroup = mUnitEnemyData
                       ? std::make_shared<Quarn::Domain::Skill::EnemySkillGroup>(
                             UnitData->UnitId(), EnemyParam.SkillLevel1, EnemyParam.SkillLevel2, EnemyParam.SkillLevel3)
                       : std::make_shared<Quarn::Domain::Skill::EnemySkillGroup>();
}

// The static empty row outlives every sheet, so the returned reference stays valid and the getters
// need no null test.
const MM::UnitEnemiesData& BattleEnemyData::Row() const {
    static const MM::UnitEnemiesData kNone{};
    return mUnitEnemyData ? *mUnitEnemyData : kNone;
}

} // namespace AppBattle
