#pragma once
// The assault flags of the current wave, worked out again each time a unit
// leaves the battle's registry and cleared when a wave starts. So a wave counts
// as cleared only when a removal happens after its last enemy is gone, and a
// wave with an unlimited spawn entry is never cleared.
//
// The registry is the live one (Units::IUnitRegistry::Instance()) at each
// removal; without one nothing changes. Main thread only.

#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Phase/IAssaultSituation.h"

#include "engine/rx/CompositeDisposable.h"

namespace AppBattle {

class AssaultSituation final : public IAssaultSituation {
public:
    explicit AssaultSituation(const IEventBus& eventBus);
    ~AssaultSituation() override { m_Subscriptions.Dispose(); }
    AssaultSituation(const AssaultSituation&) = delete;
    AssaultSituation& operator=(const AssaultSituation&) = delete;

    bool IsAssaultAllInWave() const override { return m_IsAssaultAllInWave; }
    bool IsAssaultBossesInWave() const override { return m_IsAssaultBossesInWave; }

private:
    void OnRemoveUnit();

    bool m_IsAssaultAllInWave = false;
    bool m_IsAssaultBossesInWave = false;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle
