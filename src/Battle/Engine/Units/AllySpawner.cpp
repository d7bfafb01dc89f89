/*
 * Makes an ally through the instance provider and announces it on OnSpawned, with TrySpawn as a
 * yes-or-no front to Spawn.
 */
#include "src/Battle/Engine/Units/AllySpawner.h"

#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitInstanceProvider.h"

#include <utility>

namespace AppBattle::Units {

AllySpawner::AllySpawner(std::vector<Engine::Handle<UnitBase>>& units,
                         std::shared_ptr<UnitInstanceProvider> instanceProvider)
    : units(units), instanceProvider(std::move(instanceProvider)) {}

bool AllySpawner::TrySpawn(const std::shared_ptr<IBattleUnitData>& unitData, Engine::Handle<UnitBase>& instance) {
    // Overwrites the caller's handle even on failure, when it becomes null.
    instance = Spawn(unitData);
    return static_cast<bool>(instance);
}

Engine::Handle<UnitBase> AllySpawner::Spawn(const std::shared_ptr<IBattleUnitData>& unitData) {
    // A missing provider or null unit data counts as a failed spawn.
    if (!instanceProvider || !unitData) return {};
    const auto unit = instanceProvider->Create(unitData);
    if (unit) spawnedSubject.OnNext(unit);
    return unit;
}

} // namespace AppBattle::Units
