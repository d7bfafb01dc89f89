#pragma once
// A source of units on the lane: the deploys of the player's team and the
// waves of enemies. The unit manager registers and places every unit a spawner
// reports on OnSpawned.

#include "engine/core/Handle.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <memory>

namespace AppBattle {
class IBattleUnitData;
} // namespace AppBattle

namespace AppBattle::Units {

class UnitBase;

class ISpawner {
public:
    virtual ~ISpawner() = default;

    virtual bool IsLimited() const = 0;
    virtual Rx::Observable<Engine::Handle<UnitBase>> OnSpawned() const = 0;
    virtual Rx::Observable<Rx::Unit> OnSpawnFailed() const = 0;
    // Builds the unit and reports it; false (instance null) when none was made.
    virtual bool TrySpawn(const std::shared_ptr<IBattleUnitData>& unitData, Engine::Handle<UnitBase>& instance) = 0;
    virtual void Reset() = 0;
};

} // namespace AppBattle::Units
