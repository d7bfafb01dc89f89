#pragma once
// One effect of a skill at a skill level: a plain, immutable definition built from
// an effect-group row and the effect's display row. The battle turns it into a
// running effect.

#include "src/Battle/Engine/Rate/PartRate.h"

#include <cstdint>
#include <string>

namespace Quarn::Domain::MasterModel {
class EffectGroupsData;
} // namespace Quarn::Domain::MasterModel

namespace Quarn::Domain::Skill::Effect {

// When an effect applies.
enum class ConditionType : std::int32_t {
    None = 0,
    RemainingHp = 1,
    RemainingBattleTime = 2,
    OnAttack = 3,
    OnDamaged = 4,
};

// How an effect ends.
enum class EndType : std::int32_t {
    None = 0,
    Seconds = 1,
    Count = 2,
};

// The kind of an effect; an effect id is one of these values.
enum class EffectType : std::int32_t {
    AttackUp = 1,
    AttackUpToMelee = 2,
    AttackUpToRanged = 3,
    MoveSpeedUp = 4,
    AntiDamage = 5,
    AntiDamageFromMelee = 6,
    AntiDamageFromRanged = 7,
    MaxHpUp = 8,
    CriticalRateUp = 9,
    AntiKnockBackDistance = 10,
    KnockBackHorizontalPowerUp = 11,
    AntiKnockBackDamageFromRanged = 12,
    AttackDown = 13,
    MoveSpeedDown = 14,
    ReceiveDamageUp = 15,
    SendDamage = 16,
    Heal = 17,
    AvoidanceUp = 18,
};

class Effect {
public:
    // Name and status icon from the Effects row of effectId (empty, with a logged
    // error, when there is none); the value at skillLevel is EffectValue +
    // LevelUpEffectValue × (skillLevel − 1) in 32-bit integers; the condition value
    // is the row's EffectConditionValue in parts per 10,000.
    Effect(const MasterModel::EffectGroupsData& row, std::int32_t skillLevel, std::int32_t effectId);

    const std::string& Name() const noexcept { return m_Name; }
    std::int32_t Level() const noexcept { return m_Level; }
    EffectType Type() const noexcept { return m_Type; }
    std::int32_t EffectValue() const noexcept { return m_EffectValue; }
    // The per-level increment, kept for display.
    std::int32_t LevelUpEffectValue() const noexcept { return m_LevelUpEffectValue; }
    ::Quarn::Domain::Skill::Effect::ConditionType ConditionType() const noexcept { return m_ConditionType; }
    const PartRate& ConditionValue() const noexcept { return m_ConditionValue; }
    ::Quarn::Domain::Skill::Effect::EndType EndType() const noexcept { return m_EndType; }
    // Milliseconds for Seconds, a count for Count.
    std::int32_t EndValue() const noexcept { return m_EndValue; }
    const std::string& ImageName() const noexcept { return m_ImageName; }

private:
    std::string m_Name;
    std::int32_t m_Level = 0;
    EffectType m_Type{};
    std::int32_t m_EffectValue = 0;
    std::int32_t m_LevelUpEffectValue = 0;
    ::Quarn::Domain::Skill::Effect::ConditionType m_ConditionType{};
    PartRate m_ConditionValue = PartRate::Zero();
    ::Quarn::Domain::Skill::Effect::EndType m_EndType{};
    std::int32_t m_EndValue = 0;
    std::string m_ImageName;
};

} // namespace Quarn::Domain::Skill::Effect
