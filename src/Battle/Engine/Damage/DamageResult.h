#pragma once
// What one hit did to a unit (attacker, receiver, amount, critical, avoided). The
// battle event bus carries it with every unit's damage; its fields join it with
// the damage rules.

namespace Quarn::Domain::Usecase {

class DamageResult {
public:
    virtual ~DamageResult() = default;
};

} // namespace Quarn::Domain::Usecase
