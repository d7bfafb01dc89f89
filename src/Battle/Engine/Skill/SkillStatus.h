#pragma once
// The active effects of one unit, at most one per Guid, in registration order,
// and the thirteen rates read from them, with no cap or floor. The values are
// kept summed per effect type as effects are added and removed, so a read
// costs no scan; an effect's type and value are those of its definition and
// do not change while it is held.

#include "src/Battle/Engine/Skill/IEffect.h"

#include <array>
#include <cstddef>
#include <cstdint>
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
    // The values of the `up` effects minus those of the `down` effects. No
    // effect type is 0, so the default `down` matches none.
    std::int64_t Net(Quarn::Domain::Skill::Effect::EffectType up,
                     Quarn::Domain::Skill::Effect::EffectType down = {}) const {
        return Sum(up) - Sum(down);
    }
    std::int64_t Sum(Quarn::Domain::Skill::Effect::EffectType type) const {
        const auto index = static_cast<std::size_t>(type);
        return index < sums.size() ? sums[index] : 0;
    }
    // Adds `sign` times the effect's value to the sum of its type.
    void Count(const EffectPtr& effect, std::int64_t sign);

    std::vector<EffectPtr> effects;
    // The summed values of the held effects, by effect type (0 to the last).
    std::array<std::int64_t, static_cast<std::size_t>(Quarn::Domain::Skill::Effect::EffectType::AvoidanceUp) + 1>
        sums{};
};

} // namespace AppBattle
