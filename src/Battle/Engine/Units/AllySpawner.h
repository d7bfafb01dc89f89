#pragma once
// The deploy entry point of the player's units: builds the unit (without
// carried damage) and reports it on OnSpawned, where the unit manager registers
// and places it. It is never limited and its Reset does nothing. A unit whose
// model cannot be loaded is not made: TrySpawn answers false, nothing is
// reported and the caller takes no cost for it.

#include "src/Battle/Engine/Units/ISpawner.h"

#include "engine/rx/Subject.h"

#include <memory>
#include <vector>

namespace AppBattle::Units {

class UnitInstanceProvider;

class AllySpawner final : public ISpawner {
public:
    AllySpawner(std::vector<Engine::Handle<UnitBase>>& units, std::shared_ptr<UnitInstanceProvider> instanceProvider);

    bool IsLimited() const override { return false; }
    Rx::Observable<Engine::Handle<UnitBase>> OnSpawned() const override { return spawnedSubject; }
    Rx::Observable<Rx::Unit> OnSpawnFailed() const override { return spawnFailedSubject; }
    bool TrySpawn(const std::shared_ptr<IBattleUnitData>& unitData, Engine::Handle<UnitBase>& instance) override;
    // The unit made and reported, or null.
    Engine::Handle<UnitBase> Spawn(const std::shared_ptr<IBattleUnitData>& unitData);
    void Reset() override {}

private:
    std::vector<Engine::Handle<UnitBase>>& units;
    std::shared_ptr<UnitInstanceProvider> instanceProvider;
    Rx::Subject<Engine::Handle<UnitBase>> spawnedSubject;
    Rx::Subject<Rx::Unit> spawnFailedSubject;
};

} // namespace AppBattle::Units
