#include "src/Battle/Engine/Skill/Skill.h"

#include "src/Data/MasterModel/Skill/SkillTables.h"
#include "src/Data/User/Unit/UnitList.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace Quarn::Domain::Skill {

namespace {

std::int32_t OwnedUnitRank(std::int32_t unitId) {
    const auto unit = User::UnitList::Instance()->GetUnit(unitId);
    return unit ? unit->Rank() : 0;
}

} // namespace

Skill::Skill(std::int32_t unitId, std::int32_t skillId, std::int32_t skillNumber, std::int32_t skillLevel,
             Units::Affiliation affiliation, std::int32_t unitRank)
    : m_Level(skillLevel), m_UnitId(unitId), m_SkillId(skillId), m_SkillNumber(skillNumber) {
    using namespace MasterModel;
    const bool isEnemy = affiliation == Units::Affiliation::Enemy;
    const auto row = isEnemy ? EnemySkills::GetInstance().Get(skillId) : Skills::GetInstance().Get(skillId);
    if (row) {
        m_Name = row->Name;
        m_CoolTime = ::TimeUnit(::TimeUnit::Unit::Milliseconds, static_cast<float>(row->CoolTime));
        m_IsFirstCoolTime = row->IsFirstCoolTime == 1;
        m_TargetAffiliation = row->SkillTarget1 == 1 ? Units::Affiliation::Ally : Units::Affiliation::Enemy;
        m_TargetUnit = static_cast<::Quarn::Domain::Skill::TargetUnit>(row->SkillTarget2);
        m_TargetValue = row->SkillTargetValue;
        m_ConditionAffiliation = static_cast<ConditionTargetAffiliation>(row->SkillConditionTarget);
        m_ConditionType = static_cast<::Quarn::Domain::Skill::ConditionType>(row->SkillConditionType);
        m_ConditionValue = row->SkillConditionValue;
        m_ImageName = row->ImageName;
        const auto effects = isEnemy ? EnemyEffectGroups::GetInstance().Get(row->EffectGroupId)
                                     : EffectGroups::GetInstance().Get(row->EffectGroupId);
        m_Effects.reserve(effects.size());
        for (const auto& effect : effects) {
            m_Effects.emplace_back(*effect, skillLevel, effect->EffectId);
        }
    } else {
        Engine::Log::Error(Engine::Format("{0} has no row of SkillId {1} (unit {2}, skill number {3})",
                                          isEnemy ? "EnemySkills" : "Skills", skillId, unitId, skillNumber));
    }
    m_IsReleased = isEnemy || SkillUnlockRankSettings::IsReleased(skillNumber, unitRank);
}

Skill::Skill(std::int32_t unitId, std::int32_t skillId, std::int32_t skillNumber, std::int32_t skillLevel,
             Units::Affiliation affiliation)
    : Skill(unitId, skillId, skillNumber, skillLevel, affiliation, OwnedUnitRank(unitId)) {}

} // namespace Quarn::Domain::Skill
