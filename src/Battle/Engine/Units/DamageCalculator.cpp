/*
 * Turns an attacker's stats and a receiver's rates into the damage of one hit, and gives the
 * knock-back push of the same contact. The critical flag is drawn at construction and on Renew and
 * then only read, while both GetDamage overloads hand over to one template that draws avoidance
 * per call. The parry state lives in the pre-damage exchange, which halves the damage here and
 * cancels the push there. GetDamage therefore has to run before HandExchangeTo, which empties the
 * exchange.
 */
#include "src/Battle/Engine/Units/DamageCalculator.h"

#include "src/Battle/Engine/Units/IndividualUnitData.h"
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
    // Within the range (NaN is not) first, in two compares.
    if (value > -2147483648.0f && value < 2147483648.0f) return static_cast<std::int32_t>(value);
    // NaN fails both compares above and would otherwise fall through to the lowest integer.
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    return std::numeric_limits<std::int32_t>::min();
}

// Drops the fraction at every call, so the order of the rates can change the result: 75 at a rate
// of 0.5 gives 37.
std::int32_t Scale(std::int32_t damage, const PartRate& rate) {
    return Trunc(static_cast<float>(damage) * rate.Normalized());
}

} // namespace

DamageCalculator::DamageCalculator(std::shared_ptr<Usecase::IAttackable> attacker,
                                   std::optional<Usecase::PreDamageResult> preDamageResult)
    : m_Attacker(std::move(attacker)), m_PreDamageResult(std::move(preDamageResult)) {
    RollCritical();
}

void DamageCalculator::Renew(Usecase::PreDamageResult&& preDamageResult) {
    m_PreDamageResult = std::move(preDamageResult);
    RollCritical();
}

// The compare is strict, so a chance of 0, which a missing attacker also has, never gives a
// critical.
void DamageCalculator::RollCritical() {
    const float chance = m_Attacker ? m_Attacker->CriticalProbability().Hundred() : 0.0f;
    m_IsCritical = Roll() < chance;
}

// A moved-from optional still counts as filled; without the reset the parry test would read a
// result that was given away.
void DamageCalculator::HandExchangeTo(KnockBackDamageCalculator& push) && {
    push.Renew(std::move(m_PreDamageResult));
    m_PreDamageResult.reset();
}

bool DamageCalculator::IsOneShotDeadlyToAttacker() const {
    return m_PreDamageResult && m_PreDamageResult->IsAttackerParried();
}

namespace {

// The hit against a receiver of the class given: a rules state is read
// straight, any other receiver through its interface. share is the receiver
// itself, named by the result.
template <class Receiver>
Usecase::DamageResult Deal(const DamageCalculator& calculator, const Receiver& receiver,
                           std::shared_ptr<Usecase::IDamageable> share, const PartRate& damageRate) {
    const auto& attacker = calculator.Attacker();
    const float atk = attacker ? attacker->Attack() : 0.0f;
    // Avoidance comes before all damage work and overrides a critical: the result carries 0 damage
    // and no critical flag.
    if (Roll() < receiver.AvoidanceRate().Hundred()) {
        return Usecase::DamageResult(attacker, std::move(share), 0, false, true);
    }
    // A missing attacker or an attack of 0 or less counts as 1.
    float a = atk > 0.0f ? atk : 1.0f;
    if (calculator.IsCritical()) a *= 1.2f;
    // Attack 125 with a critical gives 150; a DamageRate of 0.5 makes it 75.
    std::int32_t d = Trunc(a * receiver.DamageRate().Normalized());
    const Usecase::AttackType attackerType = attacker ? attacker->AttackType() : Usecase::AttackType::Strategy;
    // The attacker's type picks the receiver's resistance; below, the receiver's type picks the
    // attacker's bonus. Strategy changes nothing in either.
    switch (attackerType) {
    case Usecase::AttackType::Short:
        d = Scale(d, receiver.AntiDamageFromMeleeRate());
        break;
    case Usecase::AttackType::Long:
        d = Scale(d, receiver.AntiDamageFromRangedRate());
        break;
    case Usecase::AttackType::Strategy:
        break;
    }
    if (attacker) {
        switch (receiver.AttackType()) {
        case Usecase::AttackType::Short:
            d = Scale(d, attacker->AttackUpToMeleeRate());
            break;
        case Usecase::AttackType::Long:
            d = Scale(d, attacker->AttackUpToRangedRate());
            break;
        case Usecase::AttackType::Strategy:
            break;
        }
    }
    std::int32_t f = Trunc(damageRate.Normalized() * static_cast<float>(d));
    if (calculator.IsOneShotDeadlyToAttacker()) f /= 2;
    // Has to follow the halving, since a parried 1 becomes 0 there.
    f = std::max(f, 1);
    return Usecase::DamageResult(attacker, std::move(share), f, calculator.IsCritical(), false);
}

} // namespace

Usecase::DamageResult DamageCalculator::GetDamage(std::shared_ptr<Usecase::IDamageable> receiver,
                                                  const PartRate& damageRate) const {
    // The reference is bound before the pointer is moved; the receiver must not be null.
    const Usecase::IDamageable& target = *receiver;
    return Deal(*this, target, std::move(receiver), damageRate);
}

Usecase::DamageResult DamageCalculator::GetDamage(std::shared_ptr<IndividualUnitData> receiver,
                                                  const PartRate& damageRate) const {
    const IndividualUnitData& target = *receiver;
    return Deal(*this, target, std::move(receiver), damageRate);
}

// Needs an attacker, unlike GetDamage. A parried attacker pushes with 0.
std::int32_t KnockBackDamageCalculator::Pressure() const {
    const std::int32_t k = m_Attacker->KnockBackAttack();
    return m_PreDamageResult && m_PreDamageResult->IsAttackerParried() ? 0 : k;
}

Usecase::KnockBackPower KnockBackDamageCalculator::KnockBackPower() const {
    const std::int32_t k = Pressure();
    return Usecase::KnockBackPower(AttackType(), k, HorizontalRate());
}

} // namespace AppBattle::Units
