#pragma once
// The active effects of one unit, at most one per Guid, in registration order,
// and the thirteen rates read from them. Each rate is summed from the list on
// every read, with no cap or floor.

#include "src/Battle/Engine/Skill/IEffect.h"

#include <vector>

namespace AppBattle {

class SkillStatus {
public:
    using EffectPtr = std::shared_ptr<Quarn::Domain::Battle::Skill::Effect::IEffect>;

    // False, leaving the list as it is, when an effect of the same Guid is held.
    bool Add(const EffectPtr& effect);
    // Removes every effect of the given effect's Guid; each removed one other
    // than the given effect is revoked. True when anything was removed.
    bool Remove(const EffectPtr& effect);
    const std::vector<EffectPtr>& Effects() const { return effects; }

    // 10,000 + AttackUp − AttackDown.
    PartRate AttackRate() const;
    PartRate AttackUpToMeleeRate() const;
    PartRate AttackUpToRangedRate() const;
    // 10,000 + ReceiveDamageUp − AntiDamage.
    PartRate DamageRate() const;
    PartRate AntiDamageFromMeleeRate() const;
    PartRate AntiDamageFromRangedRate() const;
    PartRate MaxHpUpRate() const;
    PartRate CriticalUpRate() const;
    PartRate AntiKnockBackDistanceRate() const;
    PartRate AntiKnockBackDamageFromRangedRate() const;
    // 10,000 + MoveSpeedUp − MoveSpeedDown.
    PartRate MoveSpeedRate() const;
    PartRate KnockBackHorizontalRate() const;
    // The sum of AvoidanceUp alone: 0 without effects.
    PartRate AvoidanceRate() const;

private:
    // The values of the `up` effects minus those of the `down` effects, in one
    // scan of the list. No effect type is 0, so the default `down` matches none.
    std::int64_t Net(Quarn::Domain::Skill::Effect::EffectType up,
                     Quarn::Domain::Skill::Effect::EffectType down = {}) const;

    std::vector<EffectPtr> effects;
};

} // namespace AppBattle
