#include "src/Battle/Engine/Skill/Effect.h"

#include "src/Data/MasterModel/Skill/SkillTables.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace Quarn::Domain::Skill::Effect {

Effect::Effect(const MasterModel::EffectGroupsData& row, std::int32_t skillLevel, std::int32_t effectId)
    : m_Level(skillLevel), m_Type(static_cast<EffectType>(effectId)), m_EffectValue(row.GetEffectValue(skillLevel)),
      m_LevelUpEffectValue(row.LevelUpEffectValue),
      m_ConditionType(static_cast<::Quarn::Domain::Skill::Effect::ConditionType>(row.EffectConditionType)),
      m_ConditionValue(PartRate::Part::TenThousand, static_cast<float>(row.EffectConditionValue)),
      m_EndType(static_cast<::Quarn::Domain::Skill::Effect::EndType>(row.EffectEndType)),
      m_EndValue(row.EffectEndValue) {
    if (const auto display = MasterModel::Effects::GetInstance().Get(effectId)) {
        m_Name = display->Name;
        m_ImageName = display->ImageName;
    } else {
        // Master data names every effect it uses; without the row the effect still
        // works, only its name and icon are missing.
        Engine::Log::Error(Engine::Format("Effects has no row of EffectId {0}", effectId));
    }
}

} // namespace Quarn::Domain::Skill::Effect
