#pragma once
// One shot of a ranged unit, as the battle event bus carries it: the fire
// point, the shooter, the damage calculator shared by the volley's projectiles
// (its critical roll made once, when the shot was fired) and the shooter's
// knock-back horizontal rate at that moment.

#include "src/Battle/Engine/Damage/IUnitShotData.h"
#include "src/Battle/Engine/Rate/PartRate.h"
#include "src/Battle/Engine/Units/DamageCalculator.h"

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <utility>

namespace AppBattle::Units {

class UnitBase;

class UnitShotData final : public Quarn::Domain::Usecase::IUnitShotData {
public:
    UnitShotData(Engine::Handle<Engine::Transform> fireTransform, Engine::Handle<Units::UnitBase> unitBase,
                 DamageCalculator damageCalculator, PartRate knockBackHorizontalRate)
        : m_FireTransform(std::move(fireTransform)), m_UnitBase(std::move(unitBase)),
          m_DamageCalculator(std::move(damageCalculator)), m_KnockBackHorizontalRate(knockBackHorizontalRate) {}

    // Null once the shooter's object is gone.
    const Engine::Handle<Engine::Transform>& FireTransform() const { return m_FireTransform; }
    const Engine::Handle<Units::UnitBase>& UnitBase() const { return m_UnitBase; }
    const Units::DamageCalculator& DamageCalculator() const { return m_DamageCalculator; }
    const PartRate& KnockBackHorizontalRate() const { return m_KnockBackHorizontalRate; }

private:
    Engine::Handle<Engine::Transform> m_FireTransform;
    Engine::Handle<Units::UnitBase> m_UnitBase;
    Units::DamageCalculator m_DamageCalculator;
    PartRate m_KnockBackHorizontalRate;
};

} // namespace AppBattle::Units
