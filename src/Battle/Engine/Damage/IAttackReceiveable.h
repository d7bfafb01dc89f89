#pragma once
// What a hit is handed to on the lane: a unit's or the Bastion's view. A melee
// attacker first asks the pre-damage exchange, then hands over the damage; a
// projectile hands over its damage only.

#include "src/Battle/Engine/Damage/PreDamage.h"

#include <memory>

namespace AppBattle::Units {
class DamageCalculator;
} // namespace AppBattle::Units

namespace Quarn::Domain::Usecase {

class IAttackReceiveable {
public:
    virtual ~IAttackReceiveable() = default;

    virtual PreDamageResult ReceivePreDamage(std::shared_ptr<IPreDamageAttacker> attacker) = 0;
    virtual void ReceiveDamage(const AppBattle::Units::DamageCalculator& calculator) = 0;
};

} // namespace Quarn::Domain::Usecase
