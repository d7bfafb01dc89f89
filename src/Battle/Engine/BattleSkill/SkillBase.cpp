/*
 * Supplies the steps from which the active and passive skills build an execution. The registry's
 * living lists and the definition's target fields yield the targets, CreateEffects turns them into
 * effects, and Publish announces the result through executeSubject. One execution record
 * circulates through m_KeptRecord: TakeEffectList lends out its list, Publish refills and
 * announces it, and it is kept again only if nobody else holds it. An execution therefore calls
 * TakeEffectList first, then CreateEffects, then Publish.
 */
#include "src/Battle/Engine/BattleSkill/SkillBase.h"

#include "src/Battle/Engine/Locator/BattleProperUpdater.h"
#include "src/Battle/Engine/Skill/Condition/Condition.h"
#include "src/Battle/Engine/Skill/Effect/EffectKinds.h"
#include "src/Battle/Engine/Skill/Skill.h"
#include "src/Battle/Engine/Time/IUpdater.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitManager.h"
#include "src/Data/MasterModel/Unit/AlignmentTables.h"

#include <algorithm>

namespace Quarn::Domain::Battle::Skill {

using Quarn::Domain::Skill::TargetUnit;
using Quarn::Domain::Units::Affiliation;

namespace {

// The registry's living units of one side, without units already destroyed,
// in place of what `units` held.
void Living(bool allies, SkillBase::UnitList& units) {
    units.clear();
    const auto* registry = AppBattle::Units::UnitManager::Instance();
    if (!registry) return;
    const auto& list = allies ? registry->Allies() : registry->Enemies();
    units.reserve(list.size());
    for (const auto& unit : list) {
        if (unit) units.push_back(unit);
    }
}

} // namespace

SkillBase::SkillBase(std::shared_ptr<AppBattle::IBattleUnitData> owner,
                     std::shared_ptr<const Quarn::Domain::Skill::Skill> iSource)
    : m_Owner(std::move(owner)), source(std::move(iSource)) {
    // iSource has been moved from by now, so the body reads the member. Without a definition there
    // are no effect sources, and CreateEffects makes nothing.
    if (source) {
        effectSources.reserve(source->Effects().size());
        for (const auto& definition : source->Effects()) effectSources.push_back({&definition, Engine::NewGuid()});
    }
    m_Condition = Condition::ConditionProvider::Get(source);
}

const std::string& SkillBase::Name() const {
    // Static because a reference is returned: the string must outlive the call.
    static const std::string empty;
    return source ? source->Name() : empty;
}

const ::TimeUnit& SkillBase::CoolTime() const {
    static const ::TimeUnit none{::TimeUnit::Unit::Milliseconds, 0.0f};
    return source ? source->CoolTime() : none;
}

bool SkillBase::IsFirstCoolTime() const { return source && source->IsFirstCoolTime(); }

void SkillBase::FillSideList(UnitList& units) const {
    // An affiliation other than Ally, and a missing definition too, selects the enemy list.
    Living(source && source->TargetAffiliation() == Affiliation::Ally, units);
}

SkillBase::UnitHandle SkillBase::OwnerUnit() const {
    if (!m_Owner) return {};
    const auto* registry = AppBattle::Units::UnitManager::Instance();
    if (!registry) return {};
    // Read in place: a passive skill asks at every spawn.
    for (const auto& unit : m_Owner->IsEnemy() ? registry->Enemies() : registry->Allies()) {
        // Compares which sheet it is, not its unit id, so a second unit with the same id is not
        // taken for the owner.
        if (unit && unit->unitData() == m_Owner) return unit;
    }
    return {};
}

bool SkillBase::MatchesSpecified(const UnitHandle& unit) const {
    if (!unit || !unit->unitData() || !source) return false;
    const auto& sheet = *unit->unitData();
    const std::int32_t value = source->TargetValue();
    switch (source->TargetUnit()) {
    case TargetUnit::SpecifiedUnit:
        return sheet.UnitId() == value;
    case TargetUnit::SpecifiedAlignment: {
        const auto& alignments = sheet.Alignments();
        // One matching alignment is enough; null entries are skipped.
        return std::any_of(alignments.begin(), alignments.end(),
                           [&](const auto& alignment) { return alignment && alignment->AlignmentId == value; });
    }
    case TargetUnit::SpecifiedUnitGroup:
        return sheet.GroupId() == value;
    default:
        return false;
    }
}

void SkillBase::KeepSpecified(UnitList& units) const {
    std::erase_if(units, [this](const UnitHandle& unit) { return !MatchesSpecified(unit); });
}

std::shared_ptr<Effect::IEffect>
SkillBase::CreateEffect(const std::shared_ptr<AppBattle::IndividualUnitData>& individual,
                        const EffectSource& effectSource, std::shared_ptr<AppBattle::IUpdater>& ticks) const {
    // Null makes CreateEffects skip this definition and go on with the next.
    if (!individual || !effectSource.Definition) return nullptr;
    if (!ticks) ticks = AppBattle::BattleProperUpdater();
    // The definition lives in the skill's definition: shared with it, not copied.
    return Effect::EffectProvider::Get(m_Owner, individual, Effect::Definition(source, effectSource.Definition),
                                       effectSource.Guid, ticks);
}

void SkillBase::CreateEffects(const UnitHandle& target, EffectList& effects,
                              std::shared_ptr<AppBattle::IUpdater>& ticks,
                              const std::function<void(const std::shared_ptr<Effect::IEffect>&)>& made) const {
    if (!target) return;
    for (const EffectSource& effectSource : effectSources) {
        auto effect = CreateEffect(target->Individual(), effectSource, ticks);
        if (!effect) continue;
        // Called before the move below, which leaves effect empty.
        if (made) made(effect);
        effects.push_back(std::move(effect));
    }
}

SkillBase::EffectList SkillBase::TakeEffectList() {
    // A record someone still holds is theirs: its list stays as it is.
    if (!m_KeptRecord || m_KeptRecord.use_count() != 1) return {};
    // Only the list leaves; the record stays in m_KeptRecord for Publish to refill.
    return std::move(m_KeptRecord->m_Effects);
}

void SkillBase::Publish(EffectList effects) {
    std::shared_ptr<ExecuteResult> record;
    if (m_KeptRecord && m_KeptRecord.use_count() == 1) {
        // Moved out before OnNext: an execution started by a subscriber then finds m_KeptRecord
        // empty and makes a record of its own instead of overwriting the one being announced.
        record = std::move(m_KeptRecord);
        record->m_Skill = shared_from_this();
        record->m_Effects = std::move(effects);
    } else {
        record = std::make_shared<ExecuteResult>(shared_from_this(), std::move(effects));
    }
    // The temporary pointer is gone when this statement ends, so a count of 1 afterwards means
    // that no subscriber kept a copy.
    executeSubject.OnNext(ExecuteResultPtr(record));
    // Kept only when no subscriber held on to it, and then emptied at once, as
    // a record let go of would be: it keeps neither the skill nor the effects.
    if (record.use_count() != 1) return;
    // A kept record that still named its skill would form a cycle, skill to record to skill, and
    // neither would be freed.
    record->m_Skill.reset();
    // Clearing drops the effects but keeps the list's capacity, which the next TakeEffectList
    // hands out.
    record->m_Effects.clear();
    m_KeptRecord = std::move(record);
}

} // namespace Quarn::Domain::Battle::Skill
