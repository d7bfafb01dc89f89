#include "src/Battle/Engine/BattleSkill/Skill.h"

#include "src/App/Utility/Extention.h"
#include "src/Battle/Engine/Skill/Skill.h"
#include "src/Battle/Engine/Units/UnitBase.h"

#include "engine/base/Exceptions.h"

#include <algorithm>
#include <cstddef>

namespace Quarn::Domain::Battle::Skill {

using Quarn::Domain::Skill::TargetUnit;

namespace {

// The first `count` units; none for a count of 0 or below.
SkillBase::UnitList First(SkillBase::UnitList units, std::int32_t count) {
    const std::size_t kept = count <= 0 ? 0 : std::min(units.size(), static_cast<std::size_t>(count));
    units.resize(kept);
    return units;
}

} // namespace

SkillBase::UnitList Skill::Targets() const {
    if (!source) return {};
    switch (source->TargetUnit()) {
    case TargetUnit::Self: {
        const UnitHandle owner = OwnerUnit();
        return owner ? UnitList{owner} : UnitList{};
    }
    case TargetUnit::All:
        return SideList();
    case TargetUnit::AnyAtRandom:
        return First(Extention::Shuffle(SideList()).ToVector(), source->TargetValue());
    case TargetUnit::AnyFromFront:
        return First(SideList(), source->TargetValue());
    case TargetUnit::SpecifiedUnit:
    case TargetUnit::SpecifiedAlignment:
    case TargetUnit::SpecifiedUnitGroup:
        return Specified(SideList());
    }
    return {};
}

void Skill::Execute() {
    EffectList effects;
    std::shared_ptr<AppBattle::IUpdater> ticks;
    for (const UnitHandle& target : Targets()) {
        CreateEffects(target, effects, ticks);
    }
    Publish(std::move(effects));
}

void Skill::Execute(const Engine::Handle<AppBattle::Units::UnitBase>&) { throw Engine::NotImplementedException(); }

} // namespace Quarn::Domain::Battle::Skill
