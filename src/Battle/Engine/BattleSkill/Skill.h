#pragma once
// An active battle skill: a skill with a cool time, fired by its unit's skill
// runner. Each execution picks its targets on the unit registry's living lists
// by the definition's TargetUnit and TargetAffiliation, then creates one effect
// per target and effect definition, target by target; the effects live on by
// their own end conditions (the owner's death does not end them).

#include "src/App/Utility/Extention.h"
#include "src/Battle/Engine/BattleSkill/SkillBase.h"

namespace Quarn::Domain::Battle::Skill {

class Skill final : public SkillBase {
public:
    Skill(std::shared_ptr<AppBattle::IBattleUnitData> owner, std::shared_ptr<const Quarn::Domain::Skill::Skill> source)
        : SkillBase(std::move(owner), std::move(source)) {}

    bool IsPassive() const override { return false; }
    // Publishes the execution also when it found no target.
    void Execute() override;
    // Not for an active skill: throws Engine::NotImplementedException.
    void Execute(const Engine::Handle<AppBattle::Units::UnitBase>& unitBase) override;

private:
    // The targets chosen now, in effect order, in place of what `units` held.
    void FillTargets(UnitList& units);

    // The room of the random pick's keys, kept from one pick to the next.
    Extention::ShuffleKeys m_ShuffleKeys;
};

} // namespace Quarn::Domain::Battle::Skill
