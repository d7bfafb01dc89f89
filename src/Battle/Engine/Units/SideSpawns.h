#pragma once
// The units one side's spawner puts on the lane, as the unit manager reports
// them once registered and placed. The manager reports both spawners' units,
// the enemy waves' spawner included whenever it comes onto the lane, so a
// listener need not wait for that spawner to exist.

#include "src/Battle/Engine/Skill/Affiliation.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitManager.h"

namespace AppBattle::Units {

inline Rx::Observable<Engine::Handle<UnitBase>> SideSpawns(const UnitManager& manager,
                                                           Quarn::Domain::Units::Affiliation side) {
    const bool enemies = side != Quarn::Domain::Units::Affiliation::Ally;
    // Asked by every listener at every spawn: the unit is looked up once.
    return manager.OnSpawned().Where([enemies](const Engine::Handle<UnitBase>& unit) {
        const UnitBase* base = unit.Get();
        return base && base->unitData() && base->unitData()->IsEnemy() == enemies;
    });
}

} // namespace AppBattle::Units
