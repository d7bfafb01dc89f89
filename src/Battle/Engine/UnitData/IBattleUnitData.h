#pragma once
// The per-battle stat sheet of one ally or enemy: the unit's general data plus
// what only the battle needs (movement and shot values, sortie and reinforce
// costs, boss and drop parameters, marching sound, alignment bonus). One sheet
// per unit for the whole battle, shared by reference by everything that concerns
// the unit; reinforcing and healing are announced on its two streams.

#include "src/Battle/Engine/UnitData/ISortieIconData.h"
#include "src/Battle/Engine/UnitData/MoveSe.h"
#include "src/Battle/Engine/UnitData/ReinforceLevel.h"
#include "src/Data/Unit/IUnitData.h"

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quarn::Domain::AlignmentUp {
class IAlignmentUpUnit;
} // namespace Quarn::Domain::AlignmentUp

namespace AppBattle {

class IBattleUnitData : public Quarn::Domain::Chara::IUnitData, public ISortieIconData {
public:
    // One value per successful reinforce step.
    virtual Rx::Observable<Quarn::Domain::Battle::ReinforceLevel::Result> OnReinforced() const = 0;
    // One value per heal.
    virtual Rx::Observable<Rx::Unit> OnHealed() const = 0;
    // The sortie cost, the step's cost and the heal cost change only with this
    // level: the slots keep them while it stands.
    virtual const Quarn::Domain::Battle::ReinforceLevel& ReinforceLevel() const = 0;
    // Raises the reinforce level by one; checks no points (the caller decides).
    virtual bool TryReinforce() = 0;
    // Announces a heal.
    virtual bool TryHeal() = 0;
    // Sortie points the unit's death drops.
    virtual std::int32_t DropCost() const = 0;
    // Sortie points one heal costs.
    virtual std::int32_t HealCost() const = 0;
    virtual bool IsBoss() const = 0;
    // Order among bosses.
    virtual std::int32_t BossPriority() const = 0;
    // A named (mid-boss) enemy.
    virtual bool IsNamed() const = 0;
    virtual float MoveSpeed() const = 0;
    virtual std::int32_t KnockBackDistance() const = 0;
    virtual std::int32_t KnockBackHeight() const = 0;
    // The distance at which a ranged unit stops to shoot.
    virtual float RelativePosition() const = 0;
    // Game seconds.
    virtual float AttackWaitTime() const = 0;
    virtual float AttackCoolTime() const = 0;
    virtual std::int32_t ShotCount() const = 0;
    virtual std::int32_t ShotAttenuationValue() const = 0;
    // 1 ballistic, 2 straight.
    virtual std::int32_t ShotType() const = 0;
    virtual std::int32_t ShotSpeed() const = 0;
    // Degrees.
    virtual std::int32_t ShotAngle() const = 0;
    virtual std::int32_t ShotDistance() const = 0;
    virtual std::string ShotImageName() const = 0;
    virtual MoveSe MoveSeType() const = 0;
    virtual std::shared_ptr<Quarn::Domain::AlignmentUp::IAlignmentUpUnit> AlignmentUpRate() const = 0;
    virtual void SetAlignmentUpStatus(std::shared_ptr<Quarn::Domain::AlignmentUp::IAlignmentUpUnit> rate) = 0;
};

// Value equality of two sheets over every getter, the reinforce level, the
// costs and the heal cost, with the matching hash. The battle itself compares
// sheets by reference.
bool SameSheetValues(const IBattleUnitData& a, const IBattleUnitData& b);
std::size_t SheetHash(const IBattleUnitData& sheet);

} // namespace AppBattle
