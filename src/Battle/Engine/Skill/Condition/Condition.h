#pragma once
// Ready conditions of battle skills: may a skill fire at all. The skill runner
// asks Ready together with the cool time; each read looks afresh.
//
// The specified conditions look at the battle's stat sheets (the player's deck
// and the stage's enemy list), so a unit counts whether or not it is on the
// field. By the definition's ConditionAffiliation: Ally looks at the allies,
// Enemy at the enemies, All at both; any other value is never ready.

#include "src/Battle/Engine/Skill/Skill.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"

#include <memory>

namespace Quarn::Domain::Battle::Skill::Condition {

class ICondition {
public:
    virtual ~ICondition() = default;
    virtual bool Ready() const = 0;
};

class ConditionBase : public ICondition {
public:
    bool Ready() const override { return CheckReady(); }

protected:
    explicit ConditionBase(std::shared_ptr<const Quarn::Domain::Skill::Skill> iSkill) : skill(std::move(iSkill)) {}
    virtual bool CheckReady() const = 0;

    std::shared_ptr<const Quarn::Domain::Skill::Skill> skill;
};

// Always ready.
class ConditionNone final : public ConditionBase {
public:
    explicit ConditionNone(std::shared_ptr<const Quarn::Domain::Skill::Skill> iSkill)
        : ConditionBase(std::move(iSkill)) {}

protected:
    bool CheckReady() const override { return true; }
};

// Base of the three conditions that look for a unit among the stat sheets.
// Without a unit data provider nothing matches.
class SpecifiedConditionBase : public ConditionBase {
protected:
    SpecifiedConditionBase(std::shared_ptr<const Quarn::Domain::Skill::Skill> iSkill,
                           std::shared_ptr<const AppBattle::IUnitDataProvider> unitDataProvider)
        : ConditionBase(std::move(iSkill)), m_UnitDataProvider(std::move(unitDataProvider)) {}

    bool CheckReady() const override;
    // Whether the sheet is the unit the condition names (v = ConditionValue).
    virtual bool Matches(const AppBattle::IBattleUnitData& unit, std::int32_t value) const = 0;

private:
    bool AnyMatches(const AppBattle::SheetMap& sheets) const;

    std::shared_ptr<const AppBattle::IUnitDataProvider> m_UnitDataProvider;
};

// A unit of that unit id.
class ConditionSpecifiedUnit final : public SpecifiedConditionBase {
public:
    ConditionSpecifiedUnit(std::shared_ptr<const Quarn::Domain::Skill::Skill> iSkill,
                           std::shared_ptr<const AppBattle::IUnitDataProvider> unitDataProvider)
        : SpecifiedConditionBase(std::move(iSkill), std::move(unitDataProvider)) {}

protected:
    bool Matches(const AppBattle::IBattleUnitData& unit, std::int32_t value) const override;
};

// A unit with an alignment of that alignment id.
class ConditionSpecifiedAlignment final : public SpecifiedConditionBase {
public:
    ConditionSpecifiedAlignment(std::shared_ptr<const Quarn::Domain::Skill::Skill> iSkill,
                                std::shared_ptr<const AppBattle::IUnitDataProvider> unitDataProvider)
        : SpecifiedConditionBase(std::move(iSkill), std::move(unitDataProvider)) {}

protected:
    bool Matches(const AppBattle::IBattleUnitData& unit, std::int32_t value) const override;
};

// A unit of that unit group (GroupId).
class ConditionSpecifiedUnitGroup final : public SpecifiedConditionBase {
public:
    ConditionSpecifiedUnitGroup(std::shared_ptr<const Quarn::Domain::Skill::Skill> iSkill,
                                std::shared_ptr<const AppBattle::IUnitDataProvider> unitDataProvider)
        : SpecifiedConditionBase(std::move(iSkill), std::move(unitDataProvider)) {}

protected:
    bool Matches(const AppBattle::IBattleUnitData& unit, std::int32_t value) const override;
};

class ConditionProvider {
public:
    ConditionProvider() = delete;

    // The condition of the definition's ConditionType, over the battle locator's
    // unit data provider. A type outside the enumeration throws Engine::Exception
    // "次のConditionTypeクラスの取得処理を追加する必要があります。- {0}".
    static std::shared_ptr<ICondition> Get(std::shared_ptr<const Quarn::Domain::Skill::Skill> skill);
    // The same over the given unit data provider.
    static std::shared_ptr<ICondition> Get(std::shared_ptr<const Quarn::Domain::Skill::Skill> skill,
                                           std::shared_ptr<const AppBattle::IUnitDataProvider> unitDataProvider);
};

} // namespace Quarn::Domain::Battle::Skill::Condition
