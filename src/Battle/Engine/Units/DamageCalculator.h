#pragma once
// Works out the damage of one attack against a receiver. The critical roll is
// made once, when the calculator is built or renewed for a hit (all
// projectiles of a shot share it);
// each GetDamage rolls avoidance anew. Both rolls draw a uniform float from 0 to
// 100, both ends included, from the shared random source. A value: copying it
// or working out a hit allocates nothing.

#include "src/Battle/Engine/Damage/DamageResult.h"
#include "src/Battle/Engine/Damage/IAttackable.h"
#include "src/Battle/Engine/Damage/IDamageable.h"
#include "src/Battle/Engine/Damage/PreDamage.h"

#include <memory>
#include <optional>

namespace AppBattle {
class IndividualUnitData;
} // namespace AppBattle

namespace AppBattle::Units {

class KnockBackDamageCalculator;

class DamageCalculator {
public:
    // The pre-damage exchange is that of a melee contact; none for projectiles,
    // skills and the strategy attack.
    DamageCalculator(std::shared_ptr<Quarn::Domain::Usecase::IAttackable> attacker,
                     std::optional<Quarn::Domain::Usecase::PreDamageResult> preDamageResult);

    const std::shared_ptr<Quarn::Domain::Usecase::IAttackable>& Attacker() const { return m_Attacker; }
    const std::optional<Quarn::Domain::Usecase::PreDamageResult>& PreDamageResult() const { return m_PreDamageResult; }
    bool IsCritical() const { return m_IsCritical; }
    // Gives the exchange up (to the push of the same contact); the calculator
    // is left with none.
    std::optional<Quarn::Domain::Usecase::PreDamageResult> TakePreDamageResult() && {
        auto taken = std::move(m_PreDamageResult);
        m_PreDamageResult.reset();
        return taken;
    }
    // The same, handed straight to the push of the same contact.
    void HandExchangeTo(KnockBackDamageCalculator& push) &&;
    // The attacker's next hit, with that hit's exchange: the critical roll is
    // made anew, so that the calculator reads as one built for the hit.
    void Renew(Quarn::Domain::Usecase::PreDamageResult&& preDamageResult);

    // The hit against the receiver, scaled at the end by damageRate (10,000 parts
    // for a plain hit, a skill effect's value otherwise). A hit that is not
    // avoided deals at least 1.
    Quarn::Domain::Usecase::DamageResult GetDamage(std::shared_ptr<Quarn::Domain::Usecase::IDamageable> receiver,
                                                   const PartRate& damageRate) const;
    // The same against a rules state, whose rates are read straight instead of
    // through the receiver interface: the same rolls and the same result.
    Quarn::Domain::Usecase::DamageResult GetDamage(std::shared_ptr<IndividualUnitData> receiver,
                                                   const PartRate& damageRate) const;

    // An enemy hit in melee a unit whose attack alone reaches the enemy's maximum
    // HP: the hit is parried (halved) and the enemy does not push.
    bool IsOneShotDeadlyToAttacker() const;

private:
    void RollCritical();

    std::shared_ptr<Quarn::Domain::Usecase::IAttackable> m_Attacker;
    std::optional<Quarn::Domain::Usecase::PreDamageResult> m_PreDamageResult;
    bool m_IsCritical = false;
};

} // namespace AppBattle::Units
