#pragma once
// The heal handler of one slot: heals the sheet's unit when the side's pool
// holds the sheet's heal cost, and plays the reinforce sound for every heal
// the sheet reports (whoever asked for it). Readiness is recomputed on each
// value of the side's pool that the slot hands on (one that may cross the
// handler's cost), and published when it changes. Main thread only.

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

#include <cstdint>
#include <memory>

namespace AppBattle {

class IBattleUnitData;

class BattleCharaHeal final {
public:
    explicit BattleCharaHeal(std::shared_ptr<IBattleUnitData> unitData);
    ~BattleCharaHeal();
    BattleCharaHeal(const BattleCharaHeal&) = delete;
    BattleCharaHeal& operator=(const BattleCharaHeal&) = delete;

    // The pool holds the heal cost (false for an empty cell).
    bool IsReadyCost() const { return m_IsReadyCost; }
    bool CanHeal() const { return m_IsReadyCost; }
    // Heals through the sheet when ready; the pool then takes the heal cost.
    bool TryHeal();

    // The readiness, when it changes.
    Rx::Observable<bool> OnChangeStateCanHeal() const { return changeStateCanHealSubject; }
    // One value per heal of the sheet.
    Rx::Observable<Rx::Unit> OnSucceedHeal() const { return succeedHealSubject; }

    // A value of the side's pool: its points now.
    void UpdateReadyCost(std::int32_t points);
    // An update to the readiness `ready` would store and publish nothing.
    bool Holds(bool ready) const { return ready == m_IsReadyCost && ready == prevIsReady; }

private:

    bool m_IsReadyCost = false;
    Rx::Subject<bool> changeStateCanHealSubject;
    Rx::Subject<Rx::Unit> succeedHealSubject;
    std::shared_ptr<IBattleUnitData> unitData;
    bool prevIsReady = false;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle
