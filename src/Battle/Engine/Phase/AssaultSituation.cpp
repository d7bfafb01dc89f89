/*
 * Works out the wave-cleared flags from the live unit registry; PhaseProgress polls the
 * all-enemies flag on its ticks.
 */
#include "src/Battle/Engine/Phase/AssaultSituation.h"

#include "src/Battle/Engine/Units/IUnitRegistry.h"

namespace AppBattle {

AssaultSituation::AssaultSituation(const IEventBus& eventBus) {
    m_Subscriptions.Add(eventBus.OnRemoveUnit().Subscribe([this](const Rx::Unit&) { OnRemoveUnit(); }));
    // Without this reset the cleared wave's flag would still be true on the next wave's first
    // tick, and PhaseProgress would end that wave at once.
    m_Subscriptions.Add(eventBus.OnWaveStart().Subscribe([this](std::int32_t) {
        m_IsAssaultAllInWave = false;
        m_IsAssaultBossesInWave = false;
    }));
}

void AssaultSituation::OnRemoveUnit() {
    const auto* registry = Units::IUnitRegistry::Instance();
    if (registry == nullptr) {
        return;
    }
    m_IsAssaultAllInWave = registry->SurvivingEnemyCount(false) == 0 && !registry->HasUnlimitedEnemy(false);
    m_IsAssaultBossesInWave = registry->SurvivingEnemyCount(true) == 0 && !registry->HasUnlimitedEnemy(true);
}

} // namespace AppBattle
