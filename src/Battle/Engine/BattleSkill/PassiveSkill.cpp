#include "src/Battle/Engine/BattleSkill/PassiveSkill.h"

#include "src/Battle/Engine/Skill/IEffect.h"
#include "src/Battle/Engine/Skill/Skill.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/UnitBase.h"

#include "engine/rx/Observer.h"
#include "engine/rx/detail/SmallBlocks.h"

#include <algorithm>
#include <exception>

namespace Quarn::Domain::Battle::Skill {

using Quarn::Domain::Skill::TargetUnit;
using Quarn::Domain::Units::Affiliation;

void PassiveSkill::FillTargets(UnitList& units) const {
    units.clear();
    if (!source) return;
    switch (source->TargetUnit()) {
    case TargetUnit::Self:
        if (UnitHandle owner = OwnerUnit()) units.push_back(std::move(owner));
        return;
    case TargetUnit::All:
        FillSideList(units);
        return;
    case TargetUnit::SpecifiedUnit:
    case TargetUnit::SpecifiedAlignment:
    case TargetUnit::SpecifiedUnitGroup:
        FillSideList(units);
        KeepSpecified(units);
        return;
    case TargetUnit::AnyAtRandom:
    case TargetUnit::AnyFromFront:
        return;
    }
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
// The fewest effects an execution may make for it to tie them as a group: a
// group costs three blocks (itself, its list and its subscription), a tie of
// its own one.
constexpr std::size_t kFewestGroupedTies = 4;

} // namespace

std::size_t PassiveSkill::HeldDeathTies() const {
    LetGoOfGoneEffects();
    std::size_t held = m_DeathTies.size();
    for (const auto& group : m_DeathTieGroups) held += group->effects.size();
    return held;
}

void PassiveSkill::LetGoOfGoneEffects() const {
    const auto gone = [](const std::weak_ptr<Effect::IEffect>& effect) { return effect.expired(); };
    std::erase_if(m_DeathTies, [&](const DeathTie& tie) { return gone(tie.effect); });
    m_LetGoAt = m_DeathTies.size() + kTiesBetweenLettingGo;
    std::erase_if(m_DeathTieGroups, [&](const std::shared_ptr<DeathTieGroup>& group) {
        // A group being ended keeps its places: its delivery walks them.
        if (group->ending) return false;
        std::erase_if(group->effects, gone);
        if (!group->effects.empty()) return false;
        // Its list's room serves the next group, the larger room kept.
        if (group->effects.capacity() > m_SpareGroupRoom.capacity()) m_SpareGroupRoom = std::move(group->effects);
        return true;
    });
}

void PassiveSkill::EndEach(DeathTieGroup& group) {
    const std::size_t told = group.effects.size();
    group.ending = true;
    for (std::size_t i = 0; i < told; ++i) {
        const auto alive = group.effects[i].lock();
        if (!alive) continue;
        try {
            alive->Terminate();
        } catch (...) {
            group.effects[i].reset();
            Rx::detail::ReportUnhandled(std::current_exception());
        }
    }
    group.ending = false;
}

void PassiveSkill::Tie(const UnitHandle& ownerUnit, const std::shared_ptr<Effect::IEffect>& effect,
                       std::size_t expected, std::shared_ptr<DeathTieGroup>& group) const {
    if (expected < kFewestGroupedTies) {
        EndAtOwnersDeath(ownerUnit, effect);
        return;
    }
    if (!ownerUnit) return;
    if (!group) {
        LetGoOfGoneEffects();
        group = Rx::detail::MakeShared<DeathTieGroup>();
        group->effects = std::move(m_SpareGroupRoom);
        m_SpareGroupRoom = {};
        group->effects.reserve(expected);
        // Held weakly: the subscription goes with the owner's unit, or with
        // the group when every effect in it has gone.
        const std::weak_ptr<DeathTieGroup> weak = group;
        group->subscription = ownerUnit->OnDead().Subscribe([weak](Rx::Unit) {
            if (const auto held = weak.lock()) EndEach(*held);
        });
        m_DeathTieGroups.push_back(group);
    }
    group->effects.push_back(effect);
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
    EffectList effects = TakeEffectList();
    const UnitHandle ownerUnit = OwnerUnit();
    std::shared_ptr<AppBattle::IUpdater> ticks;
    UnitList targets = TakeTargetList();
    FillTargets(targets);
    const std::size_t expected = targets.size() * effectSources.size();
    effects.reserve(expected);
    std::shared_ptr<DeathTieGroup> group;
    const auto tie = [&](const std::shared_ptr<Effect::IEffect>& effect) { Tie(ownerUnit, effect, expected, group); };
    for (const UnitHandle& target : targets) {
        // One reference: the function made of it keeps it in place.
        CreateEffects(target, effects, ticks, [&tie](const std::shared_ptr<Effect::IEffect>& effect) { tie(effect); });
    }
    KeepTargetList(std::move(targets));
    Publish(std::move(effects));
}

void PassiveSkill::Execute(const Engine::Handle<AppBattle::Units::UnitBase>& unitBase) {
    if (!IsTarget(unitBase)) return;
    EffectList effects = TakeEffectList();
    const UnitHandle ownerUnit = OwnerUnit();
    std::shared_ptr<AppBattle::IUpdater> ticks;
    const std::size_t expected = effectSources.size();
    std::shared_ptr<DeathTieGroup> group;
    const auto tie = [&](const std::shared_ptr<Effect::IEffect>& effect) { Tie(ownerUnit, effect, expected, group); };
    CreateEffects(unitBase, effects, ticks, [&tie](const std::shared_ptr<Effect::IEffect>& effect) { tie(effect); });
    if (!effects.empty()) Publish(std::move(effects));
}

} // namespace Quarn::Domain::Battle::Skill
