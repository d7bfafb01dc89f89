#pragma once
// The eighteen kinds of running skill effects, one per EffectType. Fifteen
// register in the target's skill status, from which the unit's rates are read;
// MaxHpUp raises the maximum HP (a second copy of one Guid is refused), Heal
// restores HP once and SendDamage deals one skill hit.

#include "src/Battle/Engine/Damage/IAttackable.h"
#include "src/Battle/Engine/Skill/Effect/Effect.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"

namespace Quarn::Domain::Battle::Skill::Effect {

using Definition = std::shared_ptr<const Quarn::Domain::Skill::Effect::Effect>;

// A kind that registers at each application (replacing any effect of its Guid)
// and unregisters when terminated.
class RegisteringEffect : public Effect {
protected:
    using Effect::Effect;
    void Act(AppBattle::IndividualUnitData& target) override;
    void Undo(AppBattle::IndividualUnitData& target) override;
};

#define QUARN_REGISTERING_EFFECT(Kind, Color)                                                                          \
    class Kind final : public RegisteringEffect {                                                                      \
    public:                                                                                                            \
        Kind(const std::shared_ptr<AppBattle::IndividualUnitData>& individual, Definition definition,                  \
             const Engine::Guid& guid)                                                                                 \
            : RegisteringEffect(individual, std::move(definition), guid) {}                                            \
        Skill::VisualColor VisualColor() const override { return Skill::VisualColor::Color; }                          \
    }

QUARN_REGISTERING_EFFECT(AttackUp, Red);
QUARN_REGISTERING_EFFECT(AttackUpToMelee, Red);
QUARN_REGISTERING_EFFECT(AttackUpToRanged, Red);
QUARN_REGISTERING_EFFECT(MoveSpeedUp, Blue);
QUARN_REGISTERING_EFFECT(AntiDamage, Green);
QUARN_REGISTERING_EFFECT(AntiDamageFromMelee, Green);
QUARN_REGISTERING_EFFECT(AntiDamageFromRanged, Green);
QUARN_REGISTERING_EFFECT(CriticalRateUp, Yellow);
QUARN_REGISTERING_EFFECT(AntiKnockBackDistance, Yellow);
QUARN_REGISTERING_EFFECT(KnockBackHorizontalPowerUp, Yellow);
QUARN_REGISTERING_EFFECT(AntiKnockBackDamageFromRanged, Yellow);
QUARN_REGISTERING_EFFECT(AttackDown, Purple);
QUARN_REGISTERING_EFFECT(MoveSpeedDown, Purple);
QUARN_REGISTERING_EFFECT(ReceiveDamageUp, Purple);
QUARN_REGISTERING_EFFECT(AvoidanceUp, Blue);

#undef QUARN_REGISTERING_EFFECT

// Raises the target's maximum HP, and its HP by as much, while registered; a
// second effect of the same Guid is refused while the first is held.
class MaxHpUp final : public Effect {
public:
    MaxHpUp(const std::shared_ptr<AppBattle::IndividualUnitData>& individual, Definition definition,
            const Engine::Guid& guid)
        : Effect(individual, std::move(definition), guid) {}
    Skill::VisualColor VisualColor() const override { return Skill::VisualColor::Green; }

protected:
    void Act(AppBattle::IndividualUnitData& target) override;
    // Lowers the maximum HP again, HP capped at it.
    void Undo(AppBattle::IndividualUnitData& target) override;
};

// Restores EffectValue parts per 10,000 of the target's maximum HP, up to it.
class Heal final : public Effect {
public:
    Heal(const std::shared_ptr<AppBattle::IndividualUnitData>& individual, Definition definition,
         const Engine::Guid& guid)
        : Effect(individual, std::move(definition), guid) {}
    Skill::VisualColor VisualColor() const override { return Skill::VisualColor::Green; }

protected:
    void Act(AppBattle::IndividualUnitData& target) override;
    void Undo(AppBattle::IndividualUnitData&) override {}
};

// Hits the target with the skill owner's stat-sheet attack, scaled by EffectValue
// parts per 10,000, through the target's skill-damage rules.
class SendDamage final : public Effect {
public:
    // The skill owner as the hit's attacker: melee when its range type is Short,
    // ranged otherwise; its sheet attack without skill or alignment bonuses; no
    // melee or ranged bonus; its sheet's critical chance; no pre-attack stream.
    class Attacker final : public Quarn::Domain::Usecase::IAttackable {
    public:
        explicit Attacker(std::shared_ptr<const AppBattle::IBattleUnitData> skillOwner)
            : m_SkillOwner(std::move(skillOwner)) {}
        Quarn::Domain::Usecase::AttackType AttackType() const override;
        float Attack() const override { return m_SkillOwner ? m_SkillOwner->Attack() : 0.0f; }
        PartRate AttackUpToMeleeRate() const override { return PartRate::One(); }
        PartRate AttackUpToRangedRate() const override { return PartRate::One(); }
        PartRate CriticalProbability() const override {
            return m_SkillOwner ? m_SkillOwner->Critical() : PartRate::Zero();
        }
        // None: a null stream.
        Rx::Observable<Rx::Unit> OnPreAttack() const override { return {}; }

    private:
        std::shared_ptr<const AppBattle::IBattleUnitData> m_SkillOwner;
    };

    SendDamage(std::shared_ptr<const AppBattle::IBattleUnitData> skillOwner,
               const std::shared_ptr<AppBattle::IndividualUnitData>& individual, Definition definition,
               const Engine::Guid& guid)
        : Effect(individual, std::move(definition), guid), attacker(std::move(skillOwner)) {}
    Skill::VisualColor VisualColor() const override { return Skill::VisualColor::White; }

protected:
    void Act(AppBattle::IndividualUnitData& target) override;
    void Undo(AppBattle::IndividualUnitData&) override {}

private:
    // The hit's attacker, handed out as part of the effect: a hit needs no
    // block of its own.
    Attacker attacker;
};

class EffectProvider {
public:
    EffectProvider() = delete;

    // The running effect of the definition's Type on the target, started on the
    // battle locator's BattleStartAnimationComplete updater (or on `updater` when
    // given). Any other type throws Engine::Exception
    // "次のEffectTypeクラスの取得処理を追加する必要があります。- {0}".
    static std::shared_ptr<IEffect> Get(std::shared_ptr<const AppBattle::IBattleUnitData> skillOwner,
                                        const std::shared_ptr<AppBattle::IndividualUnitData>& individual,
                                        const Quarn::Domain::Skill::Effect::Effect& definition,
                                        const Engine::Guid& guid,
                                        const std::shared_ptr<AppBattle::IUpdater>& updater = nullptr);
    // The same on a shared definition (not null), which the effect then holds
    // instead of a copy.
    static std::shared_ptr<IEffect> Get(std::shared_ptr<const AppBattle::IBattleUnitData> skillOwner,
                                        const std::shared_ptr<AppBattle::IndividualUnitData>& individual,
                                        Definition definition, const Engine::Guid& guid,
                                        const std::shared_ptr<AppBattle::IUpdater>& updater = nullptr);
};

} // namespace Quarn::Domain::Battle::Skill::Effect
