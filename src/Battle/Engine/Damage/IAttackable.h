#pragma once
// The attacking side of a hit, as the damage calculators see it: a unit, a
// projectile, a skill's damage effect or the strategy attack. The battle event
// bus carries it with the strategy attack's strike; its operations join it with
// the damage rules.

namespace Quarn::Domain::Usecase {

class IAttackable {
public:
    virtual ~IAttackable() = default;
};

} // namespace Quarn::Domain::Usecase
