#pragma once
// One side's sortie-point pool: deploying, reinforcing and healing units cost
// its points; it charges by itself every game second up to the limit of its
// level, and paying the level-up cost raises the charge and the limit for the
// rest of the battle. Every change is published synchronously, so whoever acts
// next sees the new points. Main thread only.

#include "src/Battle/Engine/SortieCost/SortieCostPoints.h"

#include "engine/rx/Observable.h"

#include <memory>

namespace AppBattle {

using SortieCostPointsPtr = std::shared_ptr<const SortieCostPoints>;

class ISortieCost {
public:
    virtual ~ISortieCost() = default;

    virtual const SortieCostPoints& Points() const = 0;
    // Below the top level and holding at least the level-up cost.
    virtual bool CanLevelUp() const = 0;
    // The points after every change and every charge tick.
    virtual Rx::Observable<SortieCostPointsPtr> OnUpdate() const = 0;
    // The points after every level-up.
    virtual Rx::Observable<SortieCostPointsPtr> OnLevelUp() const = 0;
    // Pays the level-up cost and raises the level; without CanLevelUp it logs
    // "Couldn't level up." and changes nothing.
    virtual void LevelUp() = 0;
    // Fills the pool to the limit; publishes nothing.
    virtual void ForceToMaxCostPoint() = 0;
};

} // namespace AppBattle
