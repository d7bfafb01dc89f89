/*
 * Holds the pointer to the registry in charge without owning it, and answers the default
 * front-point queries by scanning the placements: a start of 5 with allies at 3 and 7 gives 7.
 */
#include "src/Battle/Engine/Units/IUnitRegistry.h"

#include <algorithm>

namespace AppBattle::Units {

namespace {
IUnitRegistry* s_instance = nullptr;
} // namespace

IUnitRegistry* IUnitRegistry::Instance() { return s_instance; }

void IUnitRegistry::SetInstance(IUnitRegistry* registry) { s_instance = registry; }

float IUnitRegistry::MaxAllyFrontPoint(float start) const {
    for (const auto& unit : Allies()) start = std::max(start, unit.FrontPoint);
    return start;
}

float IUnitRegistry::MinEnemyFrontPoint(float start) const {
    for (const auto& unit : Enemies()) start = std::min(start, unit.FrontPoint);
    return start;
}

} // namespace AppBattle::Units
