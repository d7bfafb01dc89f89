/*
 * Answers whether a skill's condition holds by searching the battle's stat sheets, and builds the
 * condition object that does so. A Ready call arrives in SpecifiedConditionBase::CheckReady, which
 * picks the side or sides to search; AnyMatches then offers the sheets to the derived class's
 * Matches until one is accepted. ConditionProvider chooses that derived class from the skill's
 * definition and hands it the unit data provider to search.
 */
#include "src/Battle/Engine/Skill/Condition/Condition.h"

#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Data/MasterModel/Unit/AlignmentTables.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"

#include <algorithm>

namespace Quarn::Domain::Battle::Skill::Condition {

using Quarn::Domain::Skill::ConditionTargetAffiliation;

// Null sheets are passed over before Matches dereferences them. An empty map gives false.
bool SpecifiedConditionBase::AnyMatches(const AppBattle::SheetMap& sheets) const {
    const std::int32_t value = skill->ConditionValue();
    return std::any_of(sheets.begin(), sheets.end(),
                       [&](const auto& entry) { return entry.second && Matches(*entry.second, value); });
}

// The null check on skill must come first, because both this switch and AnyMatches dereference it.
bool SpecifiedConditionBase::CheckReady() const {
    if (!m_UnitDataProvider || !skill) return false;
    switch (skill->ConditionAffiliation()) {
    case ConditionTargetAffiliation::Ally:
        return AnyMatches(m_UnitDataProvider->Allies());
    case ConditionTargetAffiliation::Enemy:
        return AnyMatches(m_UnitDataProvider->Enemies());
    case ConditionTargetAffiliation::All:
        return AnyMatches(m_UnitDataProvider->Allies()) || AnyMatches(m_UnitDataProvider->Enemies());
    }
    return false;
}

bool ConditionSpecifiedUnit::Matches(const AppBattle::IBattleUnitData& unit, std::int32_t value) const {
    return unit.UnitId() == value;
}

// One alignment with the wanted id is enough; null entries are skipped, and a unit without
// alignments never matches.
bool ConditionSpecifiedAlignment::Matches(const AppBattle::IBattleUnitData& unit, std::int32_t value) const {
    const auto& alignments = unit.Alignments();
    return std::any_of(alignments.begin(), alignments.end(),
                       [&](const auto& alignment) { return alignment && alignment->AlignmentId == value; });
}

bool ConditionSpecifiedUnitGroup::Matches(const AppBattle::IBattleUnitData& unit, std::int32_t value) const {
    return unit.GroupId() == value;
}

// The provider is looked up once, when the condition is made, and the condition keeps that one for
// later Ready calls.
std::shared_ptr<ICondition> ConditionProvider::Get(std::shared_ptr<const Quarn::Domain::Skill::Skill> skill) {
    return Get(std::move(skill), AppBattle::FindBattleService<AppBattle::IUnitDataProvider>());
}

std::shared_ptr<ICondition> ConditionProvider::Get(std::shared_ptr<const Quarn::Domain::Skill::Skill> skill,
                                                   std::shared_ptr<const AppBattle::IUnitDataProvider> provider) {
    using Type = Quarn::Domain::Skill::ConditionType;
    // Read before the cases move skill away. A null skill counts as None, so its condition is
    // ready.
    const Type type = skill ? skill->ConditionType() : Type::None;
    switch (type) {
    case Type::None:
        return std::make_shared<ConditionNone>(std::move(skill));
    case Type::SpecifiedUnit:
        return std::make_shared<ConditionSpecifiedUnit>(std::move(skill), std::move(provider));
    case Type::SpecifiedAlignment:
        return std::make_shared<ConditionSpecifiedAlignment>(std::move(skill), std::move(provider));
    case Type::SpecifiedUnitGroup:
        return std::make_shared<ConditionSpecifiedUnitGroup>(std::move(skill), std::move(provider));
    }
    throw Engine::Exception(Engine::Format("次のConditionTypeクラスの取得処理を追加する必要があります。- {0}",
                                           static_cast<std::int32_t>(type)));
}

} // namespace Quarn::Domain::Battle::Skill::Condition
