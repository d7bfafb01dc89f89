/*
 * Turns pool points into a stored readiness that gates the heal, while success is announced from
 * the sheet's own event rather than from the attempt.
 */
#include "src/Battle/Engine/Team/BattleCharaHeal.h"

#include "src/Battle/Engine/Team/HandlerServices.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"

#include <utility>

namespace AppBattle {

BattleCharaHeal::BattleCharaHeal(std::shared_ptr<IBattleUnitData> unitData) : unitData(std::move(unitData)) {
    if (this->unitData) {
        m_Subscriptions.Add(this->unitData->OnHealed().Subscribe([this](const Rx::Unit&) {
            succeedHealSubject.OnNext(Rx::Unit());
            PlayReinforceSound();
        }));
    }
}

BattleCharaHeal::~BattleCharaHeal() { m_Subscriptions.Dispose(); }

void BattleCharaHeal::UpdateReadyCost(std::int32_t points) {
    const bool ready = unitData && points >= unitData->HealCost();
    StoreReadiness(ready, m_IsReadyCost, prevIsReady, changeStateCanHealSubject);
}

bool BattleCharaHeal::TryHeal() {
    // Readiness becomes true only when there is a sheet, so past this check unitData is not null.
    if (!m_IsReadyCost) return false;
    return unitData->TryHeal();
}

} // namespace AppBattle
