#pragma once
// What the active and the passive battle skill share: the owner's stat sheet,
// the definition, one fresh identifier per effect definition (in definition
// order), the ready condition and the execution stream, and the lookups of
// the target selection on the unit registry's living lists. Built only through
// make_shared (an execution record holds its skill).

#include "src/Battle/Engine/BattleSkill/ISkill.h"

#include "engine/rx/Subject.h"

#include <functional>
#include <memory>
#include <vector>

namespace AppBattle {
class IndividualUnitData;
class IUpdater;
} // namespace AppBattle

namespace Quarn::Domain::Skill {
class Skill;
} // namespace Quarn::Domain::Skill

namespace Quarn::Domain::Battle::Skill {

class SkillBase : public ISkill, public std::enable_shared_from_this<SkillBase> {
public:
    using UnitHandle = Engine::Handle<AppBattle::Units::UnitBase>;
    using UnitList = std::vector<UnitHandle>;
    using EffectList = std::vector<std::shared_ptr<Effect::IEffect>>;

    std::shared_ptr<AppBattle::IBattleUnitData> Owner() const override { return m_Owner; }
    const std::string& Name() const override;
    std::shared_ptr<Condition::ICondition> Condition() const override { return m_Condition; }
    const ::TimeUnit& CoolTime() const override;
    bool IsFirstCoolTime() const override;
    const EffectSourceMap& EffectSources() const override { return effectSources; }
    Rx::Observable<ExecuteResultPtr> OnExecute() const override { return executeSubject; }

    const std::shared_ptr<const Quarn::Domain::Skill::Skill>& Source() const noexcept { return source; }

protected:
    // The condition comes from the definition's ConditionType (an unknown type
    // throws, as the condition provider does).
    SkillBase(std::shared_ptr<AppBattle::IBattleUnitData> owner,
              std::shared_ptr<const Quarn::Domain::Skill::Skill> source);

    // Puts in `units`, in place of what it held, the registry's living units of
    // the definition's TargetAffiliation (Ally is always the player's side),
    // front-most first; none without a registry.
    void FillSideList(UnitList& units) const;
    // The owner's unit: the first of its own side's living units whose stat
    // sheet is the owner; null when it is not on the field.
    UnitHandle OwnerUnit() const;
    // Whether the unit matches the definition's TargetValue by unit id,
    // alignment or unit group (for the three Specified kinds; false otherwise).
    bool MatchesSpecified(const UnitHandle& unit) const;
    // Keeps only the units of `units` that match by MatchesSpecified, in order.
    void KeepSpecified(UnitList& units) const;
    // One effect per effect definition on the unit's battle state, in map order,
    // appended to `effects`; each is handed to `made` as it is made. The effects
    // tick on `ticks`: the battle locator's BattleStartAnimationComplete updater,
    // looked up at the first effect while `ticks` is null, so that an execution
    // handing the same one to every call looks it up once.
    void CreateEffects(const UnitHandle& target, EffectList& effects, std::shared_ptr<AppBattle::IUpdater>& ticks,
                       const std::function<void(const std::shared_ptr<Effect::IEffect>&)>& made = {}) const;
    // The list an execution makes its effects in, empty: the room of the
    // previous execution's list when no one else held on to its record.
    EffectList TakeEffectList();
    // The list an execution picks its targets in, empty: the room of the
    // previous execution's list, so that an execution takes no block for it;
    // one begun while another runs (from something its effects set off)
    // starts with a list of its own.
    UnitList TakeTargetList() noexcept { return std::move(m_KeptTargets); }
    // Gives an execution's target list back, emptied, for the next one.
    void KeepTargetList(UnitList&& targets) noexcept {
        targets.clear();
        m_KeptTargets = std::move(targets);
    }
    // Publishes the execution.
    void Publish(EffectList effects);

    std::shared_ptr<AppBattle::IBattleUnitData> m_Owner;
    std::shared_ptr<const Quarn::Domain::Skill::Skill> source;
    EffectSourceMap effectSources;
    std::shared_ptr<Condition::ICondition> m_Condition;
    Rx::Subject<ExecuteResultPtr> executeSubject;

private:
    // The record of the last execution that no one but this skill held once it
    // was published, emptied (no skill, no effects), for the next execution:
    // a skill executes again and again, and most records are let go of by
    // their subscribers at once.
    std::shared_ptr<ExecuteResult> m_KeptRecord;
    // The target list of the last execution, emptied.
    UnitList m_KeptTargets;

    std::shared_ptr<Effect::IEffect> CreateEffect(const std::shared_ptr<AppBattle::IndividualUnitData>& individual,
                                                  const EffectSource& effectSource,
                                                  std::shared_ptr<AppBattle::IUpdater>& ticks) const;
};

} // namespace Quarn::Domain::Battle::Skill
