#pragma once
// Works out the push of one hit; a parried enemy does not push.

#include "src/Battle/Engine/Damage/IKnockBackAttackable.h"
#include "src/Battle/Engine/Damage/KnockBackPower.h"
#include "src/Battle/Engine/Damage/PreDamage.h"

#include <memory>
#include <optional>

namespace AppBattle::Units {

class KnockBackDamageCalculator {
public:
    KnockBackDamageCalculator(std::shared_ptr<Quarn::Domain::Usecase::IKnockBackAttackable> attacker,
                              std::optional<Quarn::Domain::Usecase::PreDamageResult> preDamageResult)
        : m_Attacker(std::move(attacker)), m_PreDamageResult(std::move(preDamageResult)) {}

    const std::shared_ptr<Quarn::Domain::Usecase::IKnockBackAttackable>& Attacker() const { return m_Attacker; }
    const std::optional<Quarn::Domain::Usecase::PreDamageResult>& PreDamageResult() const { return m_PreDamageResult; }

    // Worked out on each read.
    Quarn::Domain::Usecase::KnockBackPower KnockBackPower() const;
    // Its parts, each read as KnockBackPower reads it: the kind, the pressure
    // (0 for a parried enemy) and the horizontal part, which a push that does
    // not knock the unit back never needs.
    Quarn::Domain::Usecase::AttackType AttackType() const { return m_Attacker->AttackType(); }
    std::int32_t Pressure() const;
    PartRate HorizontalRate() const { return m_Attacker->HorizontalRate(); }

    // The attacker's next push, with that hit's exchange (none lets the last
    // one go).
    void Renew(std::optional<Quarn::Domain::Usecase::PreDamageResult>&& preDamageResult) {
        m_PreDamageResult = std::move(preDamageResult);
    }

private:
    std::shared_ptr<Quarn::Domain::Usecase::IKnockBackAttackable> m_Attacker;
    std::optional<Quarn::Domain::Usecase::PreDamageResult> m_PreDamageResult;
};

} // namespace AppBattle::Units
