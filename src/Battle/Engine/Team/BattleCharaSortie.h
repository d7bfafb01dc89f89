#pragma once
// The deploy handler of one slot: deploys the slot's unit through its side's
// spawner when the pool holds the unit's sortie cost and the re-deploy cool
// time is full. The cool time is 15 s × (1 − CoolTimeRate); it starts full, so
// every unit can deploy at once, restarts from 0 at the unit's death (not at
// its deployment), charges on the battle proper's game-time frames and is
// filled by the judge's continue. The cost itself is taken by the pool when the
// spawner reports the new unit; a successful deploy plays YesOk.
//
// Collaborators come from the battle locator when the handler is built: the
// judge and the updater BattleStartAnimationComplete; the spawner and the
// living units from the unit manager. The side's pool's values come through
// the slot. A handler of an empty cell never charges and never deploys. Main
// thread only.

#include "src/Battle/Engine/Rate/PartRate.h"
#include "src/Battle/Engine/Skill/Affiliation.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

#include <cstdint>
#include <memory>

namespace AppBattle {

class IBattleUnitData;

namespace Units {
class TeamUnit;
} // namespace Units

class BattleCharaSortie final {
public:
    // Seconds of a full cool time before any reduction.
    static constexpr float COOL_TIME = 15.0f;

    BattleCharaSortie(Quarn::Domain::Units::Affiliation affiliation, std::shared_ptr<IBattleUnitData> unitData,
                      std::int32_t slotNo);
    ~BattleCharaSortie();
    BattleCharaSortie(const BattleCharaSortie&) = delete;
    BattleCharaSortie& operator=(const BattleCharaSortie&) = delete;

    std::int32_t SlotNo() const { return m_SlotNo; }
    // Game seconds of cool time reached so far, at most CoolTimeLength().
    float CurrentCoolTime() const { return m_CurrentCoolTime; }
    const std::shared_ptr<IBattleUnitData>& UnitData() const { return m_UnitData; }
    // The pool holds at least the unit's sortie cost (false for an empty cell).
    bool IsReadyCost() const { return m_IsReadyCost; }
    Quarn::Domain::Units::Affiliation Affiliation() const { return affiliation; }
    // The normalised reduction of the cool time, 0 to 1.
    float CoolTimeRate() const { return m_CoolTimeRate; }

    // 15 s × (1 − CoolTimeRate).
    float CoolTimeLength() const { return COOL_TIME * (1.0f - m_CoolTimeRate); }
    float ShortenCoolTimeSpeed() const { return CoolTimeLength(); }
    bool IsReadyCoolTime() const { return m_CurrentCoolTime >= CoolTimeLength(); }
    float CoolTimeProgress() const;
    // Some living unit of the slot's side holds this very sheet.
    bool AlreadySortied() const;

    // Not on the field, the cost affordable and the cool time full.
    bool CanSortie() const;
    // Deploys the unit when CanSortie holds and the spawner makes it.
    bool SortieUnit();
    // Fills the cool time.
    void Continue() { m_CurrentCoolTime = CoolTimeLength(); }
    // Shortens the cool time by the rate's normalised value.
    void ReduceCoolTime(const PartRate& rate) { m_CoolTimeRate = rate.Normalized(); }

    // The cool time's progress, 0 to 1, on every charging frame.
    Rx::Observable<float> OnUpdateCoolTimeProgress() const { return updateCoolTimeProgressSubject; }
    // Every charging frame: false while the cool time was still short at the
    // frame's start, true once it is full.
    Rx::Observable<bool> OnChangeStateOverCoolTime() const { return changeStateOverCoolTimeSubject; }
    // Every charging frame: the cost affordable and the cool time full.
    Rx::Observable<bool> OnChangeStateCanSortie() const { return changeStateCanSortieSubject; }
    // One value per successful deploy.
    Rx::Observable<Rx::Unit> OnSucceedSortie() const { return succeedSortieSubject; }

    // One charging step of dt game seconds.
    void UpdateSortieCharge(float dt);
    // A value of the side's pool, which the slot hands on: its points now.
    // Only the readiness changes here; nothing is published.
    void UpdateReadyCost(std::int32_t points);
    // An update to the readiness `ready` would change nothing.
    bool Holds(bool ready) const { return ready == m_IsReadyCost; }

    // The slot that holds this handler hears the readiness of every charging
    // frame before the stream's subscribers, as its first subscriber would,
    // by a direct call instead (null: none). Set and cleared by the slot.
    void SetSlot(Units::TeamUnit* slot) { m_Slot = slot; }

private:
    void RegisterEvent();
    void WatchDeaths();

    std::int32_t m_SlotNo = 0;
    float m_CurrentCoolTime = 0.0f;
    std::shared_ptr<IBattleUnitData> m_UnitData;
    bool m_IsReadyCost = false;
    Quarn::Domain::Units::Affiliation affiliation;
    float m_CoolTimeRate = 0.0f;
    Rx::Subject<float> updateCoolTimeProgressSubject;
    Rx::Subject<bool> changeStateOverCoolTimeSubject;
    Rx::Subject<bool> changeStateCanSortieSubject;
    Units::TeamUnit* m_Slot = nullptr;
    Rx::Subject<Rx::Unit> succeedSortieSubject;
    // Expires with the handler: a death reported after it does nothing.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle
