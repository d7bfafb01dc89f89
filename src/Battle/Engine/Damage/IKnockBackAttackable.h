#pragma once
// The pushing side of a hit: a unit in melee or a projectile.

#include "src/Battle/Engine/Damage/AttackType.h"
#include "src/Battle/Engine/Rate/PartRate.h"

#include <cstdint>

namespace Quarn::Domain::Usecase {

class IKnockBackAttackable {
public:
    virtual ~IKnockBackAttackable() = default;

    virtual Usecase::AttackType AttackType() const = 0;
    // How much of the push is horizontal.
    virtual PartRate HorizontalRate() const = 0;
    virtual std::int32_t KnockBackAttack() const = 0;
};

} // namespace Quarn::Domain::Usecase
