/*
 * Fires an active skill: picks the units it hits at that moment and puts the definition's effects
 * on them. Execute borrows its target and effect lists from SkillBase, fills the first through
 * FillTargets and the second through CreateEffects, then gives the first back and publishes the
 * second.
 */
#include "src/Battle/Engine/BattleSkill/Skill.h"

#include "src/Battle/Engine/Skill/Skill.h"
#include "src/Battle/Engine/Units/UnitBase.h"

#include "engine/base/Exceptions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Quarn::Domain::Battle::Skill {

using Quarn::Domain::Skill::TargetUnit;

namespace {

// Keeps the first `count` units; none for a count of 0 or below.
void KeepFirst(SkillBase::UnitList& units, std::int32_t count) {
    // A count of 0 or below is caught before the cast, which would turn -1 into a huge size. With
    // 5 units, 3 keeps 3, 8 keeps 5 and -1 keeps none.
    const std::size_t kept = count <= 0 ? 0 : std::min(units.size(), static_cast<std::size_t>(count));
    units.resize(kept);
}

} // namespace

void Skill::FillTargets(UnitList& units) {
    units.clear();
    if (!source) return;
    switch (source->TargetUnit()) {
    case TargetUnit::Self:
        if (UnitHandle owner = OwnerUnit()) units.push_back(std::move(owner));
        return;
    case TargetUnit::All:
        FillSideList(units);
        return;
    case TargetUnit::AnyAtRandom:
        FillSideList(units);
        // The whole side is shuffled before the cut; cutting first would leave only the front-most
        // units to draw from.
        Extention::ShuffleInPlace(units, m_ShuffleKeys);
        KeepFirst(units, source->TargetValue());
        return;
    case TargetUnit::AnyFromFront:
        FillSideList(units);
        KeepFirst(units, source->TargetValue());
        return;
    case TargetUnit::SpecifiedUnit:
    case TargetUnit::SpecifiedAlignment:
    case TargetUnit::SpecifiedUnitGroup:
        FillSideList(units);
        KeepSpecified(units);
        return;
    }
}

void Skill::Execute() {
    UnitList targets = TakeTargetList();
    FillTargets(targets);
    EffectList effects = TakeEffectList();
    effects.reserve(targets.size() * effectSources.size());
    std::shared_ptr<AppBattle::IUpdater> ticks;
    for (const UnitHandle& target : targets) {
        CreateEffects(target, effects, ticks);
    }
    // Given back before publishing, so an execution that a subscriber sets off can reuse the room.
    KeepTargetList(std::move(targets));
    Publish(std::move(effects));
}

void Skill::Execute(const Engine::Handle<AppBattle::Units::UnitBase>&) { throw Engine::NotImplementedException(); }

} // namespace Quarn::Domain::Battle::Skill
