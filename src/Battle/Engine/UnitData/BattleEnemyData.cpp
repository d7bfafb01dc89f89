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
    mUnitEnemyData = MM::UnitEnemies::GetInstance().GetData(UnitData->UnitId());
    if (!mUnitEnemyData) {
        Engine::Log::Error(Engine::Format("戦闘ユニットの敵データがありません UnitId:{0}", UnitData->UnitId()));
    }
    m_AlignmentUpRate = std::make_shared<Quarn::Domain::AlignmentUp::AlignmentUpUnit>(UnitData->UnitId());
    SetData();
    m_SkillGroup = std::make_shared<Quarn::Domain::Skill::EnemySkillGroup>(UnitData->UnitId(), param.SkillLevel1,
                                                                           param.SkillLevel2, param.SkillLevel3);
}

const MM::UnitEnemiesData& BattleEnemyData::Row() const {
    static const MM::UnitEnemiesData kNone{};
    return mUnitEnemyData ? *mUnitEnemyData : kNone;
}

} // namespace AppBattle
