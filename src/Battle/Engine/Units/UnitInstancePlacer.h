#pragma once
// Places new units on the lane: next to their side's spawn point (the spawn
// points registered in the battle locator under Ally and Enemy), on the lane
// layers in turn (round-robin), at the feet height UnitFootPosition. Within a
// layer the children are kept in drawing order: the spawn markers (names with
// "EnemyPoint" or "BasePoint") first, then everything else by name (ordinal).

#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <vector>

namespace AppBattle::Units {

class ISpawnPoint;
class UnitBase;

class UnitInstancePlacer {
public:
    explicit UnitInstancePlacer(std::vector<Engine::Handle<Engine::RectTransform>> unitParents);

    // x = the side's spawn point's x - (fix + half the unit's width).
    void Place(const Engine::Handle<UnitBase>& instance, int fix);
    void Place(const Engine::Handle<UnitBase>& instance, Engine::Vector3 position);

    // Sets each child's sibling index to its place in the drawing order.
    static void SortChildren(const Engine::Handle<Engine::Transform>& layer);

private:
    std::vector<Engine::Handle<Engine::RectTransform>> unitParents;
    std::size_t spawnIndex = 0;
    std::shared_ptr<ISpawnPoint> _allySpawnPoint;
    std::shared_ptr<ISpawnPoint> _enemySpawnPoint;
};

} // namespace AppBattle::Units
