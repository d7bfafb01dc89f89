#include "src/Battle/Engine/BattleSkill/PassiveSkill.h"

#include "src/Battle/Engine/Skill/IEffect.h"
#include "src/Battle/Engine/Skill/Skill.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/UnitBase.h"

#include <algorithm>

namespace Quarn::Domain::Battle::Skill {

using Quarn::Domain::Skill::TargetUnit;
using Quarn::Domain::Units::Affiliation;

SkillBase::UnitList PassiveSkill::Targets() const {
    if (!source) return {};
    switch (source->TargetUnit()) {
    case TargetUnit::Self: {
        const UnitHandle owner = OwnerUnit();
        return owner ? UnitList{owner} : UnitList{};
    }
    case TargetUnit::All:
        return SideList();
    case TargetUnit::SpecifiedUnit:
    case TargetUnit::SpecifiedAlignment:
    case TargetUnit::SpecifiedUnitGroup:
        return Specified(SideList());
    case TargetUnit::AnyAtRandom:
    case TargetUnit::AnyFromFront:
        break;
    }
    return {};
}

bool PassiveSkill::IsTarget(const UnitHandle& unit) const {
    if (!source || !unit || !unit->unitData()) return false;
    const auto sideTest = [&] {
        const bool isEnemy = unit->unitData()->IsEnemy();
        return source->TargetAffiliation() == Affiliation::Ally ? !isEnemy : isEnemy;
    };
    switch (source->TargetUnit()) {
    case TargetUnit::Self:
        return unit->unitData() == m_Owner;
    case TargetUnit::All:
        return sideTest();
    case TargetUnit::SpecifiedUnit:
    case TargetUnit::SpecifiedAlignment:
    case TargetUnit::SpecifiedUnitGroup:
        return MatchesSpecified(unit) && sideTest();
    case TargetUnit::AnyAtRandom:
    case TargetUnit::AnyFromFront:
        break;
    }
    return false;
}

namespace {

// The ties made between two looks through the list for gone effects.
constexpr std::size_t kTiesBetweenLettingGo = 16;

} // namespace

void PassiveSkill::LetGoOfGoneEffects() const {
    std::erase_if(m_DeathTies, [](const DeathTie& tie) { return tie.effect.expired(); });
    m_LetGoAt = m_DeathTies.size() + kTiesBetweenLettingGo;
}

void PassiveSkill::EndAtOwnersDeath(const UnitHandle& ownerUnit, const std::shared_ptr<Effect::IEffect>& effect) const {
    if (!ownerUnit) return;
    // Also before the list would grow: it then grows only for living effects.
    if (m_DeathTies.size() >= m_LetGoAt || m_DeathTies.size() == m_DeathTies.capacity()) LetGoOfGoneEffects();
    // Held weakly: an effect that has stopped and gone needs no ending. The
    // subscription goes with the owner's unit, or with the effect when that
    // goes first.
    std::weak_ptr<Effect::IEffect> weak = effect;
    m_DeathTies.push_back({weak, ownerUnit->OnDead().Subscribe([weak](Rx::Unit) {
                               if (const auto alive = weak.lock()) alive->Terminate();
                           })});
}

void PassiveSkill::Execute() {
    EffectList effects;
    const UnitHandle ownerUnit = OwnerUnit();
    std::shared_ptr<AppBattle::IUpdater> ticks;
    for (const UnitHandle& target : Targets()) {
        CreateEffects(target, effects, ticks,
                      [&](const std::shared_ptr<Effect::IEffect>& effect) { EndAtOwnersDeath(ownerUnit, effect); });
    }
    Publish(std::move(effects));
}

void PassiveSkill::Execute(const Engine::Handle<AppBattle::Units::UnitBase>& unitBase) {
    if (!IsTarget(unitBase)) return;
    EffectList effects;
    const UnitHandle ownerUnit = OwnerUnit();
    std::shared_ptr<AppBattle::IUpdater> ticks;
    CreateEffects(unitBase, effects, ticks,
                  [&](const std::shared_ptr<Effect::IEffect>& effect) { EndAtOwnersDeath(ownerUnit, effect); });
    if (!effects.empty()) Publish(std::move(effects));
}

} // namespace Quarn::Domain::Battle::Skill
