#pragma once
// A skill of a unit at a skill level: a plain, immutable definition built from
// master data (the skill row, its effects and the rank that releases its slot).
// It knows nothing of the battle, which turns it into a running skill.

#include "src/Battle/Engine/Skill/Affiliation.h"
#include "src/Battle/Engine/Skill/Effect.h"
#include "src/Battle/Engine/Skill/SkillEnums.h"

#include "src/App/Time/TimeUnit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quarn::Domain::Skill {

class Skill {
public:
    // The skill row is the first row of EnemySkills (enemy) or Skills (ally) with
    // that SkillId; its effects are the rows of EnemyEffectGroups or EffectGroups
    // of the row's EffectGroupId, in table order. An enemy skill is always
    // released; an ally skill when unitRank reaches the UnlockRank of its slot
    // (a slot without an unlock row is released). An effect row the battle could
    // not run (no Effects row, or a type, condition type or end type that is no
    // member of its enumeration) is logged with its ids and left out. A missing
    // skill row is logged and leaves the row's values at their defaults; the
    // groups ask IsComplete first and leave such a skill out.
    Skill(std::int32_t unitId, std::int32_t skillId, std::int32_t skillNumber, std::int32_t skillLevel,
          Units::Affiliation affiliation, std::int32_t unitRank);
    // The same with the rank of the player's own unit of that id, 0 when the
    // player does not own it.
    Skill(std::int32_t unitId, std::int32_t skillId, std::int32_t skillNumber, std::int32_t skillLevel,
          Units::Affiliation affiliation);

    const std::string& Name() const noexcept { return m_Name; }
    std::int32_t Level() const noexcept { return m_Level; }
    // The row's CoolTime in milliseconds.
    const ::TimeUnit& CoolTime() const noexcept { return m_CoolTime; }
    // The first use also waits a full cool time.
    bool IsFirstCoolTime() const noexcept { return m_IsFirstCoolTime; }
    // Ally when the row's SkillTarget1 is 1, Enemy for any other value.
    Units::Affiliation TargetAffiliation() const noexcept { return m_TargetAffiliation; }
    ::Quarn::Domain::Skill::TargetUnit TargetUnit() const noexcept { return m_TargetUnit; }
    // A count, a unit id, an alignment id or a unit group id, by TargetUnit.
    std::int32_t TargetValue() const noexcept { return m_TargetValue; }
    ConditionTargetAffiliation ConditionAffiliation() const noexcept { return m_ConditionAffiliation; }
    ::Quarn::Domain::Skill::ConditionType ConditionType() const noexcept { return m_ConditionType; }
    std::int32_t ConditionValue() const noexcept { return m_ConditionValue; }
    const std::string& ImageName() const noexcept { return m_ImageName; }
    const std::vector<Effect::Effect>& Effects() const noexcept { return m_Effects; }
    // The skill's slot is unlocked for the unit.
    bool IsReleased() const noexcept { return m_IsReleased; }
    std::int32_t UnitId() const noexcept { return m_UnitId; }
    std::int32_t SkillId() const noexcept { return m_SkillId; }
    std::int32_t SkillNumber() const noexcept { return m_SkillNumber; }

    // A skill without cool time works all the time.
    bool IsPassive() const noexcept { return m_CoolTime.Milliseconds == 0; }

    // Whether master data holds the skill row of skillId (EnemySkills for an enemy,
    // Skills otherwise) with a ready-condition type the battle knows. When not, one
    // error naming the unit, the slot and the skill is logged: the caller leaves
    // the skill out, and the unit fights without it.
    static bool IsComplete(std::int32_t unitId, std::int32_t skillId, std::int32_t skillNumber,
                           Units::Affiliation affiliation);

private:
    std::string m_Name;
    std::int32_t m_Level = 0;
    ::TimeUnit m_CoolTime{::TimeUnit::Unit::Milliseconds, 0.0f};
    bool m_IsFirstCoolTime = false;
    Units::Affiliation m_TargetAffiliation = Units::Affiliation::Enemy;
    ::Quarn::Domain::Skill::TargetUnit m_TargetUnit{};
    std::int32_t m_TargetValue = 0;
    ConditionTargetAffiliation m_ConditionAffiliation{};
    ::Quarn::Domain::Skill::ConditionType m_ConditionType{};
    std::int32_t m_ConditionValue = 0;
    std::string m_ImageName;
    std::vector<Effect::Effect> m_Effects;
    bool m_IsReleased = false;
    std::int32_t m_UnitId = 0;
    std::int32_t m_SkillId = 0;
    std::int32_t m_SkillNumber = 0;
};

} // namespace Quarn::Domain::Skill
