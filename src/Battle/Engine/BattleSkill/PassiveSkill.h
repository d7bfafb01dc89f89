#pragma once
// A passive battle skill: an aura its owner holds while it is on the field. Its
// skill runner executes it on every current target when the owner is deployed
// and on each unit spawned later; every effect it creates ends when the owner
// dies. Random and front-first targets make no sense for an aura: they affect
// nobody.

#include "src/Battle/Engine/BattleSkill/SkillBase.h"

#include "engine/rx/Disposable.h"
#include "engine/rx/detail/SmallBlocks.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Quarn::Domain::Battle::Skill {

class PassiveSkill final : public SkillBase {
public:
    PassiveSkill(std::shared_ptr<AppBattle::IBattleUnitData> owner,
                 std::shared_ptr<const Quarn::Domain::Skill::Skill> source)
        : SkillBase(std::move(owner), std::move(source)) {}

    bool IsPassive() const override { return true; }
    // Every current target; publishes also when there is none.
    void Execute() override;
    // The one unit, when it is a target; publishes only when it made an effect.
    void Execute(const Engine::Handle<AppBattle::Units::UnitBase>& unitBase) override;

    // Whether a unit just spawned is a target of Execute(unitBase).
    bool IsTarget(const UnitHandle& unit) const;
    // The effects tied to their owner's death: the living ones (the ties of
    // effects already gone are let go first).
    std::size_t HeldDeathTies() const;

private:
    // The targets of Execute(), in place of what `units` held.
    void FillTargets(UnitList& units) const;

    // The effects of one execution that makes many, tied to the owner's
    // death through one subscription, in the order they were made; `ending`
    // while the owner's death ends them. Groups and their lists are made and
    // let go of with every deployment of the owner and every spawn it reaches:
    // their lists are kept small blocks.
    using TiedEffects = Rx::detail::SmallBlockVector<std::weak_ptr<Effect::IEffect>>;
    struct DeathTieGroup {
        TiedEffects effects;
        Rx::Disposable subscription;
        bool ending = false;
    };

    // Ties the effect to the owner's death (nothing without the owner's unit):
    // through a subscription of its own, or, when its execution may make four
    // effects or more (`expected` is how many it may make), through `group`,
    // the execution's one subscription, made at its first effect. Nothing else
    // subscribes to the owner's death while an execution makes its effects,
    // so the owner's death ends them in the same order either way.
    void Tie(const UnitHandle& ownerUnit, const std::shared_ptr<Effect::IEffect>& effect, std::size_t expected,
             std::shared_ptr<DeathTieGroup>& group) const;
    // The tie through a subscription of its own. The ties of effects already
    // gone are undone every 16 such ties, and before the list would have to
    // grow: an owner that stays on the field through many spawns keeps those
    // of its living effects and at most 16 more, the list grows only as far as
    // the living need, and making a tie does not read every other tie.
    void EndAtOwnersDeath(const UnitHandle& ownerUnit, const std::shared_ptr<Effect::IEffect>& effect) const;
    // Ends the living effects of a group, as their own subscriptions would:
    // those tied after the death began are not told, and one whose end throws
    // is let go and its error logged.
    static void EndEach(DeathTieGroup& group);
    // Undoes the ties of effects already gone (not within a group the owner's
    // death is ending), and the groups left without one. A gone effect's tie
    // does nothing at the owner's death, so when it is undone is not seen.
    void LetGoOfGoneEffects() const;

    struct DeathTie {
        std::weak_ptr<Effect::IEffect> effect;
        Rx::Disposable subscription;
    };
    mutable std::vector<DeathTie> m_DeathTies;
    mutable Rx::detail::SmallBlockVector<std::shared_ptr<DeathTieGroup>> m_DeathTieGroups;
    // The room of a group's list let go of, empty, for the next group: an
    // owner deployed again and again makes a group each time.
    mutable TiedEffects m_SpareGroupRoom;
    // The list's length at which the next tie first undoes those of gone effects.
    mutable std::size_t m_LetGoAt = 0;
};

} // namespace Quarn::Domain::Battle::Skill
