#pragma once
// Orders both lists of the unit registry from the front each frame: allies by
// home position - front point ascending (with home 0, the ally furthest right
// first), enemies by front point ascending (the enemy furthest left first).
// The order is total: a unit whose front point is not a number (or a unit
// already gone) goes last, so the sort's strict weak order always holds.
// Units with equal front points keep their order. The keys live in a buffer
// kept from frame to frame, so a sort allocates nothing once the lists have
// been as long before.

#include "engine/core/Handle.h"

#include <utility>
#include <vector>

namespace AppBattle::Units {
class UnitBase;
} // namespace AppBattle::Units

class UnitBaseSort {
public:
    using UnitList = std::vector<Engine::Handle<AppBattle::Units::UnitBase>>;

    UnitBaseSort(UnitList& allyUnits, UnitList& enemyUnits, float enemyHomePosition);

    void SortUnitList();

    using KeyedList = std::vector<std::pair<float, Engine::Handle<AppBattle::Units::UnitBase>>>;

private:
    UnitList& allyUnits;
    UnitList& enemyUnits;
    float enemyHomePosition;
    KeyedList keyed;
};
