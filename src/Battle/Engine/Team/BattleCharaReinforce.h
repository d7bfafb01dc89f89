#pragma once
// The reinforce handler of one slot: steps the sheet's reinforce level up by
// one when the side's pool holds the step's cost, and plays the reinforce
// sound for every step the sheet reports (whoever asked for it). Readiness is
// recomputed on each value of the side's pool that the slot hands on (one
// that may cross the handler's cost), and published when it changes. At the top level the step's cost reads -1, so the
// handler counts as ready; the slot then heals instead. Main thread only.

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

#include <cstdint>
#include <memory>

namespace AppBattle {

class IBattleUnitData;

class BattleCharaReinforce final {
public:
    explicit BattleCharaReinforce(std::shared_ptr<IBattleUnitData> unitData);
    ~BattleCharaReinforce();
    BattleCharaReinforce(const BattleCharaReinforce&) = delete;
    BattleCharaReinforce& operator=(const BattleCharaReinforce&) = delete;

    // The pool holds the next step's cost (false for an empty cell).
    bool IsReadyCost() const { return m_IsReadyCost; }
    bool CanReinforce() const { return m_IsReadyCost; }
    // Reinforces the sheet when ready; the pool then takes the step's cost.
    bool TryReinforce();

    // The readiness, when it changes.
    Rx::Observable<bool> OnChangeStateCanReinforce() const { return changeStateCanReinforceSubject; }
    // One value per reinforce step of the sheet.
    Rx::Observable<Rx::Unit> OnSucceedReinforce() const { return succeedReinforceSubject; }

    // A value of the side's pool: its points now.
    void UpdateReadyCost(std::int32_t points);
    // An update to the readiness `ready` would store and publish nothing.
    bool Holds(bool ready) const { return ready == m_IsReadyCost && ready == prevIsReady; }

private:

    bool m_IsReadyCost = false;
    Rx::Subject<bool> changeStateCanReinforceSubject;
    Rx::Subject<Rx::Unit> succeedReinforceSubject;
    std::shared_ptr<IBattleUnitData> unitData;
    bool prevIsReady = false;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle
