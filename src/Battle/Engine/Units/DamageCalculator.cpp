#include "src/Battle/Engine/Units/DamageCalculator.h"

#include "src/Battle/Engine/Units/KnockBackDamageCalculator.h"

#include "engine/base/Random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace AppBattle::Units {

namespace Usecase = Quarn::Domain::Usecase;

namespace {

float Roll() { return Engine::Random::Shared().Range(0.0f, 100.0f); }

// A float to a 32-bit integer toward zero; beyond the range it takes the nearest
// end, NaN gives 0.
std::int32_t Trunc(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::int32_t Scale(std::int32_t damage, const PartRate& rate) {
    return Trunc(static_cast<float>(damage) * rate.Normalized());
}

} // namespace

DamageCalculator::DamageCalculator(std::shared_ptr<Usecase::IAttackable> attacker,
                                   std::optional<Usecase::PreDamageResult> preDamageResult)
    : m_Attacker(std::move(attacker)), m_PreDamageResult(std::move(preDamageResult)) {
    const float chance = m_Attacker ? m_Attacker->CriticalProbability().Hundred() : 0.0f;
    m_IsCritical = Roll() < chance;
}

bool DamageCalculator::IsOneShotDeadlyToAttacker() const {
    return m_PreDamageResult && m_PreDamageResult->IsAttackerParried();
}

Usecase::DamageResult DamageCalculator::GetDamage(std::shared_ptr<Usecase::IDamageable> receiver,
                                                  const PartRate& damageRate) const {
    const float atk = m_Attacker ? m_Attacker->Attack() : 0.0f;
    if (Roll() < receiver->AvoidanceRate().Hundred()) {
        return Usecase::DamageResult(m_Attacker, std::move(receiver), 0, false, true);
    }
    float a = atk > 0.0f ? atk : 1.0f;
    if (m_IsCritical) a *= 1.2f;
    std::int32_t d = Trunc(a * receiver->DamageRate().Normalized());
    const Usecase::AttackType attackerType = m_Attacker ? m_Attacker->AttackType() : Usecase::AttackType::Strategy;
    switch (attackerType) {
    case Usecase::AttackType::Short:
        d = Scale(d, receiver->AntiDamageFromMeleeRate());
        break;
    case Usecase::AttackType::Long:
        d = Scale(d, receiver->AntiDamageFromRangedRate());
        break;
    case Usecase::AttackType::Strategy:
        break;
    }
    if (m_Attacker) {
        switch (receiver->AttackType()) {
        case Usecase::AttackType::Short:
            d = Scale(d, m_Attacker->AttackUpToMeleeRate());
            break;
        case Usecase::AttackType::Long:
            d = Scale(d, m_Attacker->AttackUpToRangedRate());
            break;
        case Usecase::AttackType::Strategy:
            break;
        }
    }
    std::int32_t f = Trunc(damageRate.Normalized() * static_cast<float>(d));
    if (IsOneShotDeadlyToAttacker()) f /= 2;
    f = std::max(f, 1);
    return Usecase::DamageResult(m_Attacker, std::move(receiver), f, m_IsCritical, false);
}

Usecase::KnockBackPower KnockBackDamageCalculator::KnockBackPower() const {
    std::int32_t k = m_Attacker->KnockBackAttack();
    if (m_PreDamageResult && m_PreDamageResult->IsAttackerParried()) k = 0;
    return Usecase::KnockBackPower(m_Attacker->AttackType(), k, m_Attacker->HorizontalRate());
}

} // namespace AppBattle::Units
