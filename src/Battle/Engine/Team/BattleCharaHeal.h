#pragma once
// The heal handler of one slot: heals the sheet's unit when the side's pool
// holds the sheet's heal cost, and plays the reinforce sound for every heal
// the sheet reports (whoever asked for it). Readiness is recomputed on every
// value of the pool and published when it changes. Main thread only.

#include "src/Battle/Engine/Skill/Affiliation.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

#include <memory>

namespace AppBattle {

class IBattleUnitData;

class BattleCharaHeal final {
public:
    BattleCharaHeal(Quarn::Domain::Units::Affiliation affiliation, std::shared_ptr<IBattleUnitData> unitData);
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

private:
    void UpdateReadyCost(std::int32_t points);

    bool m_IsReadyCost = false;
    Rx::Subject<bool> changeStateCanHealSubject;
    Rx::Subject<Rx::Unit> succeedHealSubject;
    std::shared_ptr<IBattleUnitData> unitData;
    bool prevIsReady = false;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle
