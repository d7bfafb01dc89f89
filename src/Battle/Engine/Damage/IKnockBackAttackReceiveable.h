#pragma once
// What the push of a hit is handed to on the lane: a unit's view.

namespace AppBattle::Units {
class KnockBackDamageCalculator;
} // namespace AppBattle::Units

namespace Quarn::Domain::Usecase {

class IKnockBackAttackReceiveable {
public:
    virtual ~IKnockBackAttackReceiveable() = default;

    virtual void ReceiveKnockBackDamage(const AppBattle::Units::KnockBackDamageCalculator& calculator) = 0;
};

} // namespace Quarn::Domain::Usecase
