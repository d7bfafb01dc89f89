/*
 * Turns master-data rows into a skill definition and decides which rows can be used. The
 * affiliation picks the enemy or the ally tables for the skill row and its effects alike.
 * IsComplete is meant to be asked before construction, because the constructor logs a missing row
 * but still yields an object. Effect rows are then vetted one by one through EffectRowProblem, so
 * a bad one costs the skill that effect and not the others.
 */
#include "src/Battle/Engine/Skill/Skill.h"

#include "src/Data/MasterModel/Skill/SkillTables.h"
#include "src/Data/User/Unit/UnitList.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace Quarn::Domain::Skill {

namespace {

// The rank is read once per construction, so a later rank-up does not reach skills already built.
std::int32_t OwnedUnitRank(std::int32_t unitId) {
    const auto unit = User::UnitList::Instance()->GetUnit(unitId);
    return unit ? unit->Rank() : 0;
}

// Why the battle could not run an effect-group row, or null when it can: the
// battle's factories throw on a type outside its enumeration, and an effect
// without its Effects row has no name or icon.
const char* EffectRowProblem(const MasterModel::EffectGroupsData& row) {
    // This and the two checks below compare against the first and last member, so they hold only
    // while each enumeration has no gaps and these members stay its ends. An effect type added
    // after AvoidanceUp would be left out until the bound moves. Only the first problem found is
    // reported.
    if (row.EffectId < static_cast<std::int32_t>(Effect::EffectType::AttackUp) ||
        row.EffectId > static_cast<std::int32_t>(Effect::EffectType::AvoidanceUp)) {
        return "an EffectId that is no effect type";
    }
    if (row.EffectConditionType < static_cast<std::int32_t>(Effect::ConditionType::None) ||
        row.EffectConditionType > static_cast<std::int32_t>(Effect::ConditionType::OnDamaged)) {
        return "an unknown EffectConditionType";
    }
    if (row.EffectEndType < static_cast<std::int32_t>(Effect::EndType::None) ||
        row.EffectEndType > static_cast<std::int32_t>(Effect::EndType::Count)) {
        return "an unknown EffectEndType";
    }
    if (!MasterModel::Effects::GetInstance().Get(row.EffectId)) return "no Effects row";
    return nullptr;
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
        // A CoolTime of 0 is what makes IsPassive true.
        m_CoolTime = ::TimeUnit(::TimeUnit::Unit::Milliseconds, static_cast<float>(row->CoolTime));
        m_IsFirstCoolTime = row->IsFirstCoolTime == 1;
        m_TargetAffiliation = row->SkillTarget1 == 1 ? Units::Affiliation::Ally : Units::Affiliation::Enemy;
        // The enums are fully qualified because the accessors of the same names hide them inside
        // the class. The casts check nothing, so an unknown number is carried along; of the values
        // cast here, IsComplete vets only the condition type.
        m_TargetUnit = static_cast<::Quarn::Domain::Skill::TargetUnit>(row->SkillTarget2);
        m_TargetValue = row->SkillTargetValue;
        m_ConditionAffiliation = static_cast<ConditionTargetAffiliation>(row->SkillConditionTarget);
        m_ConditionType = static_cast<::Quarn::Domain::Skill::ConditionType>(row->SkillConditionType);
        m_ConditionValue = row->SkillConditionValue;
        m_ImageName = row->ImageName;
        const auto effects = isEnemy ? EnemyEffectGroups::GetInstance().Get(row->EffectGroupId)
                                     : EffectGroups::GetInstance().Get(row->EffectGroupId);
        // Room for every row, though some may be skipped below.
        m_Effects.reserve(effects.size());
        for (const auto& effect : effects) {
            if (const char* problem = EffectRowProblem(*effect)) {
                Engine::Log::Error(Engine::Format(
                    "Effect {0} of effect group {1} left out of skill {2} (unit {3}, skill number {4}): {5} "
                    "(condition type {6}, end type {7})",
                    effect->EffectId, row->EffectGroupId, skillId, unitId, skillNumber, problem,
                    effect->EffectConditionType, effect->EffectEndType));
                continue;
            }
            m_Effects.emplace_back(*effect, skillLevel, effect->EffectId);
        }
    } else {
        Engine::Log::Error(Engine::Format("{0} has no row of SkillId {1} (unit {2}, skill number {3})",
                                          isEnemy ? "EnemySkills" : "Skills", skillId, unitId, skillNumber));
    }
    // Set with or without a skill row, since it depends on the slot number and the rank alone. An
    // enemy skips the rank lookup.
    m_IsReleased = isEnemy || SkillUnlockRankSettings::IsReleased(skillNumber, unitRank);
}

Skill::Skill(std::int32_t unitId, std::int32_t skillId, std::int32_t skillNumber, std::int32_t skillLevel,
             Units::Affiliation affiliation)
    : Skill(unitId, skillId, skillNumber, skillLevel, affiliation, OwnedUnitRank(unitId)) {}

// Reads the same table as the constructor, so both must be given the same affiliation. Target
// values and effect rows are not looked at here.
bool Skill::IsComplete(std::int32_t unitId, std::int32_t skillId, std::int32_t skillNumber,
                       Units::Affiliation affiliation) {
    using namespace MasterModel;
    const bool isEnemy = affiliation == Units::Affiliation::Enemy;
    const char* table = isEnemy ? "EnemySkills" : "Skills";
    const auto row = isEnemy ? EnemySkills::GetInstance().Get(skillId) : Skills::GetInstance().Get(skillId);
    if (!row) {
        Engine::Log::Error(Engine::Format("Skill {0} left out of unit {1} (skill number {2}): {3} has no row of it",
                                          skillId, unitId, skillNumber, table));
        return false;
    }
    // The accepted numbers run from None (0) to SpecifiedUnitGroup (3): a row with 3 passes, one
    // with 4 or -1 is logged and refused.
    if (row->SkillConditionType < static_cast<std::int32_t>(::Quarn::Domain::Skill::ConditionType::None) ||
        row->SkillConditionType >
            static_cast<std::int32_t>(::Quarn::Domain::Skill::ConditionType::SpecifiedUnitGroup)) {
        Engine::Log::Error(
            Engine::Format("Skill {0} left out of unit {1} (skill number {2}): unknown SkillConditionType {3} in {4}",
                           skillId, unitId, skillNumber, row->SkillConditionType, table));
        return false;
    }
    return true;
}

} // namespace Quarn::Domain::Skill
