/*
 * Gates the reinforce step on the readiness stored from the last points received; the sheet's
 * report, not the attempt's return value, drives the success stream and its sound.
 */
#include "src/Battle/Engine/Team/BattleCharaReinforce.h"

#include "src/Battle/Engine/Team/HandlerServices.h"
#include "src/Battle/Engine/UnitData/IBattleUnitData.h"

#include <utility>

namespace AppBattle {

BattleCharaReinforce::BattleCharaReinforce(std::shared_ptr<IBattleUnitData> unitData)
    : unitData(std::move(unitData)) {
    // The stream's first subscriber, added before the slot can reach the handler.
    m_Subscriptions.Add(succeedReinforceSubject.Subscribe([](const Rx::Unit&) { PlayReinforceSound(); }));
    if (this->unitData) {
        m_Subscriptions.Add(
            this->unitData->OnReinforced().Subscribe([this](const Quarn::Domain::Battle::ReinforceLevel::Result&) {
                succeedReinforceSubject.OnNext(Rx::Unit());
            }));
    }
}

BattleCharaReinforce::~BattleCharaReinforce() { m_Subscriptions.Dispose(); }

void BattleCharaReinforce::UpdateReadyCost(std::int32_t points) {
    // At the top level the cost reads -1: ready, and the slot heals instead.
    const bool ready = unitData && points >= unitData->ReinforceLevel().LevelUpCost();
    // With a cost of 5, points going 4, 5, 6 publish true once, at 5.
    StoreReadiness(ready, m_IsReadyCost, prevIsReady, changeStateCanReinforceSubject);
}

bool BattleCharaReinforce::TryReinforce() {
    if (!m_IsReadyCost) return false;
    return unitData->TryReinforce();
}

} // namespace AppBattle
