#pragma once
// The active effects of one unit, at most one per Guid, in registration order,
// and the thirteen rates read from them, with no cap or floor. The values are
// kept summed per effect type, and the rates built from the sums as effects
// are added and removed (only the rate that reads the changed sum), so a read
// is a copy; an effect's type and value are those of its definition and do not
// change while it is held.

#include "src/Battle/Engine/Skill/IEffect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace AppBattle {

class SkillStatus {
public:
    using EffectPtr = std::shared_ptr<Quarn::Domain::Battle::Skill::Effect::IEffect>;

    SkillStatus() = default;
    // The room of its list, emptied, goes to a status made later (see
    // TakeFirstRoom).
    ~SkillStatus();
    SkillStatus(const SkillStatus&) = default;
    SkillStatus& operator=(const SkillStatus&) = default;
    SkillStatus(SkillStatus&&) noexcept = default;
    SkillStatus& operator=(SkillStatus&&) noexcept = default;

    // False, leaving the list as it is, when an effect of the same Guid is held.
    bool Add(const EffectPtr& effect);
    // Add for an effect whose Guid the caller knows no held effect has (just
    // after a Remove of it that removed nothing): no search. False for none.
    bool AddUnheld(const EffectPtr& effect);
    // Removes every effect of the given effect's Guid; each removed one other
    // than the given effect is revoked. True when anything was removed.
    bool Remove(const EffectPtr& effect);
    const std::vector<EffectPtr>& Effects() const { return effects; }

    // 10,000 + AttackUp − AttackDown.
    PartRate AttackRate() const { return Read(Rate::AttackRate); }
    PartRate AttackUpToMeleeRate() const { return Read(Rate::AttackUpToMeleeRate); }
    PartRate AttackUpToRangedRate() const { return Read(Rate::AttackUpToRangedRate); }
    // 10,000 + ReceiveDamageUp − AntiDamage.
    PartRate DamageRate() const { return Read(Rate::DamageRate); }
    PartRate AntiDamageFromMeleeRate() const { return Read(Rate::AntiDamageFromMeleeRate); }
    PartRate AntiDamageFromRangedRate() const { return Read(Rate::AntiDamageFromRangedRate); }
    PartRate MaxHpUpRate() const { return Read(Rate::MaxHpUpRate); }
    PartRate CriticalUpRate() const { return Read(Rate::CriticalUpRate); }
    PartRate AntiKnockBackDistanceRate() const { return Read(Rate::AntiKnockBackDistanceRate); }
    PartRate AntiKnockBackDamageFromRangedRate() const { return Read(Rate::AntiKnockBackDamageFromRangedRate); }
    // 10,000 + MoveSpeedUp − MoveSpeedDown.
    PartRate MoveSpeedRate() const { return Read(Rate::MoveSpeedRate); }
    PartRate KnockBackHorizontalRate() const { return Read(Rate::KnockBackHorizontalRate); }
    // The sum of AvoidanceUp alone: 0 without effects.
    PartRate AvoidanceRate() const { return Read(Rate::AvoidanceRate); }

    // Moves whenever any status builds its MoveSpeedRate again, so a value
    // worked out from one status's rate stands while this stays. Main thread
    // only.
    static std::uint64_t MoveSpeedChanges() noexcept { return s_moveSpeedChanges; }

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
    // Room for the first effect: that of a status let go of when there is one,
    // else kFirstRoom, made together with empty rooms of kFirstRoom kept for
    // the statuses after it. Units come and go all battle long, and each new
    // one is reached by the passive auras at once.
    void TakeFirstRoom();
    // Adds `sign` times the effect's value to the sum of its type.
    void Count(const EffectPtr& effect, std::int64_t sign);
    // Builds the rate that reads the sum of the type again (each type's sum is
    // read by one rate at most).
    void Refresh(Quarn::Domain::Skill::Effect::EffectType type);

    enum class Rate : std::size_t {
        AttackRate,
        AttackUpToMeleeRate,
        AttackUpToRangedRate,
        DamageRate,
        AntiDamageFromMeleeRate,
        AntiDamageFromRangedRate,
        MaxHpUpRate,
        CriticalUpRate,
        AntiKnockBackDistanceRate,
        AntiKnockBackDamageFromRangedRate,
        MoveSpeedRate,
        KnockBackHorizontalRate,
        AvoidanceRate,
        Count
    };
    const PartRate& Read(Rate rate) const { return rates[static_cast<std::size_t>(rate)]; }

    static constexpr std::size_t kTypes =
        static_cast<std::size_t>(Quarn::Domain::Skill::Effect::EffectType::AvoidanceUp) + 1;
    // What a rate reads: base + sign × (the sum of `up` − the sum of `down`).
    struct RateSource {
        Quarn::Domain::Skill::Effect::EffectType up;
        Quarn::Domain::Skill::Effect::EffectType down;
        std::int64_t base;
        std::int64_t sign;
    };
    // By Rate.
    static const std::array<RateSource, static_cast<std::size_t>(Rate::Count)> kRateSources;
    // By effect type: the Rate that reads its sum, or -1 for none.
    static const std::array<std::int8_t, kTypes> kRateOfType;

    static inline std::uint64_t s_moveSpeedChanges = 0;
    // The room made at the first effect when no room was kept.
    static constexpr std::size_t kFirstRoom = 4;

    std::vector<EffectPtr> effects;
    // The summed values of the held effects, by effect type (0 to the last).
    std::array<std::int64_t, kTypes> sums{};
    // The rates of the sums above, in the order of Rate; those of no effects to
    // begin with.
    std::array<PartRate, static_cast<std::size_t>(Rate::Count)> rates{
        PartRate::One(), PartRate::One(), PartRate::One(), PartRate::One(), PartRate::One(),
        PartRate::One(), PartRate::One(), PartRate::One(), PartRate::One(), PartRate::One(),
        PartRate::One(), PartRate::One(), PartRate::Zero()};
};

} // namespace AppBattle
