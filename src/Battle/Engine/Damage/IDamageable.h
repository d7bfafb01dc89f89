#pragma once
// The receiving side of a hit: the unit's battle state.

#include "src/Battle/Engine/Damage/AttackType.h"
#include "src/Battle/Engine/Rate/PartRate.h"

#include <cstdint>

namespace AppBattle::Units {
class DamageCalculator;
} // namespace AppBattle::Units

namespace Quarn::Domain::Usecase {

class IDamageable {
public:
    virtual ~IDamageable() = default;

    virtual std::int32_t UnitId() const = 0;
    virtual bool IsEnemy() const = 0;
    virtual float HpRate() const = 0;
    virtual Usecase::AttackType AttackType() const = 0;
    // Multiplier of every damage taken.
    virtual PartRate DamageRate() const = 0;
    // Multipliers of the damage taken from melee and from ranged attackers.
    virtual PartRate AntiDamageFromMeleeRate() const = 0;
    virtual PartRate AntiDamageFromRangedRate() const = 0;
    // The chance of avoiding a hit.
    virtual PartRate AvoidanceRate() const = 0;
    virtual void Damage(const AppBattle::Units::DamageCalculator& calculator) = 0;
};

} // namespace Quarn::Domain::Usecase
