#pragma once
// What the judge's conditions, the assault situation and the front positions
// read of the registry of living units: whether it is ready, how many enemies
// are left, the enemy defence line, and where the units stand on the lane.
//
// The registry in charge sets itself as Instance() while it lives and clears it
// when it goes; without one the readers treat the battle as not ready.
// Main thread only.

#include "src/Battle/Engine/Units/UnitState.h"

#include <cstdint>
#include <vector>

class DefenseLine;

namespace AppBattle::Units {

class IUnitRegistry {
public:
    // Where one living unit stands, in lane coordinates.
    struct Placement {
        UnitState State = UnitState::STATE_WAIT;
        // The point of its rectangle facing the other side.
        float FrontPoint = 0.0f;
        float CenterPoint = 0.0f;
    };

    virtual ~IUnitRegistry() = default;

    // The live registry, or null.
    static IUnitRegistry* Instance();
    // Makes `registry` the live one (null: none).
    static void SetInstance(IUnitRegistry* registry);

    virtual bool IsInitialized() const = 0;
    // Enemies in combat plus those the spawner has yet to spawn from its current
    // spawn targets; bosses only when `bossesOnly`.
    virtual std::int32_t SurvivingEnemyCount(bool bossesOnly) const = 0;
    // Whether the spawner still has an unlimited entry (of a boss when `bossesOnly`).
    virtual bool HasUnlimitedEnemy(bool bossesOnly) const = 0;
    // The enemy defence line of the last wave of a line-crossing stage, or null.
    virtual const DefenseLine* EnemyDefenseLine() const = 0;
    // The living allies, the front-most first.
    virtual std::vector<Placement> Allies() const = 0;
    // The living enemies.
    virtual std::vector<Placement> Enemies() const = 0;
    // The largest front point of the living allies and the smallest of the
    // living enemies, each compared with `start` (what stands when there is no
    // unit); by default read off Allies() and Enemies(). A registry that can
    // read its units in place answers without building the lists.
    virtual float MaxAllyFrontPoint(float start) const;
    virtual float MinEnemyFrontPoint(float start) const;
};

} // namespace AppBattle::Units
