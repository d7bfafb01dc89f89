/*
 * Chains two subscriptions to collect the player's losses: a spawn signal leads to a death
 * listener on each ally, and that listener calls AddUnit. AddUnit can also be called directly.
 */
#include "src/Battle/Engine/Watcher/UnitDeadWatcher.h"

#include "src/Battle/Engine/UnitData/IBattleUnitData.h"
#include "src/Battle/Engine/Units/UnitBase.h"
#include "src/Battle/Engine/Units/UnitManager.h"

#include <algorithm>

namespace AppBattle {

void UnitDeadWatcher::Initialize() {
    // Dropping the earlier spawn subscription keeps a second call from hooking each new ally
    // twice. Deaths already recorded stay.
    m_Subscriptions.Clear();
    auto* manager = Units::UnitManager::Instance();
    if (!manager) return;
    const std::weak_ptr<bool> alive = m_Alive;
    m_Subscriptions.Add(manager->OnSpawned().Subscribe([this, alive](const Engine::Handle<Units::UnitBase>& unit) {
        if (!unit || !unit->unitData() || !unit->unitData()->IsAlly()) return;
        unit->OnDead()
            .Subscribe([this, alive, unit](Rx::Unit) {
                if (!alive.expired()) AddUnit(unit);
            })
            .AddTo(*unit);
    }));
}

void UnitDeadWatcher::AddUnit(const Engine::Handle<Units::UnitBase>& unitBase) {
    if (!unitBase || !unitBase->unitData()) return;
    const auto& data = unitBase->unitData();
    // Returning here keeps a supporter's unit id out of the team list.
    if (data->IsSupporter()) {
        m_IsDeadSupporter = true;
        return;
    }
    if (std::find(deadUnitList.begin(), deadUnitList.end(), data->UnitId()) == deadUnitList.end()) {
        deadUnitList.push_back(data->UnitId());
    }
}

} // namespace AppBattle
