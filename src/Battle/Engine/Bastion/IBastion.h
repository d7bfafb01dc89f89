#pragma once
// The player's Bastion as the battle sees it: three hit points, one lost per
// hit whatever its damage, its state, and streams of its state, hits and death.
// The battle event bus carries it with its creation, each hit, its pinch and
// its death. Main thread only.

#include "src/Battle/Engine/Units/UnitState.h"

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <cstdint>

namespace AppBattle {

class IBastion {
public:
    virtual ~IBastion() = default;

    // Every state set, changed or not.
    virtual Rx::Observable<::UnitState> OnChangeState() const = 0;
    // One per hit.
    virtual Rx::Observable<Rx::Unit> OnDamage() const = 0;
    // When a hit leaves no hit point.
    virtual Rx::Observable<Rx::Unit> OnDead() const = 0;
    virtual std::int32_t NowHp() const = 0;
    virtual std::int32_t MaxHp() const = 0;
    // Stores the state and publishes it.
    virtual void ChangeUnitState(::UnitState state) = 0;
    // One hit: one hit point less, the knock-back state, and death at none.
    virtual void Damage() = 0;
};

} // namespace AppBattle
