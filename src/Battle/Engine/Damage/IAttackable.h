#pragma once
// The attacking side of a hit, as the damage calculators see it: a unit, a
// projectile, a skill's damage effect or the strategy attack. The battle event
// bus carries it with the strategy attack's strike.

#include "src/Battle/Engine/Damage/AttackType.h"
#include "src/Battle/Engine/Rate/PartRate.h"

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace Quarn::Domain::Usecase {

class IAttackable {
public:
    virtual ~IAttackable() = default;

    virtual Usecase::AttackType AttackType() const = 0;
    virtual float Attack() const = 0;
    // Multipliers of the damage dealt to melee and to ranged receivers.
    virtual PartRate AttackUpToMeleeRate() const = 0;
    virtual PartRate AttackUpToRangedRate() const = 0;
    // The chance of a critical hit.
    virtual PartRate CriticalProbability() const = 0;
    // One value before each attack.
    virtual Rx::Observable<Rx::Unit> OnPreAttack() const = 0;
};

} // namespace Quarn::Domain::Usecase
