/*
 * Decides each kind either by reading battle services on the tick or from an event. Assault,
 * BossAssault and OverLine query services in Judge; TimeOver keeps a flag fed by the timer and
 * copies it on the tick; BastionAssault is set straight from the event bus. Each constructor ends
 * with Start, and a Judge that returns early leaves the condition as it was, to be tried again on
 * the next tick.
 */
#include "src/Battle/Engine/Judge/VictoryConditions/VictoryConditionKinds.h"

#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Judge/DefenseLine.h"
#include "src/Battle/Engine/Locator/BattleServices.h"
#include "src/Battle/Engine/Phase/IAssaultSituation.h"
#include "src/Battle/Engine/Phase/IPhaseProgress.h"
#include "src/Battle/Engine/Phase/IWave.h"
#include "src/Battle/Engine/Time/IBattleTimer.h"
#include "src/Battle/Engine/Units/IUnitRegistry.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"

#include <cmath>

namespace AppBattle::VictoryConditions {

VictoryConditionAssault::VictoryConditionAssault(const Rx::Observable<Rx::Unit>& ticks, bool isAlly)
    : VictoryConditionBase(ticks, isAlly) {
    Start();
}

void VictoryConditionAssault::Judge() {
    if (!IsReadyBattle()) return;
    const auto phases = FindBattleService<IPhaseProgress>();
    // As a lose condition, or with no IPhaseProgress registered, this stays false rather than
    // failing.
    SetJudged(IsAlly() && phases && phases->IsBrokenThroughAllWaves());
}

VictoryConditionBossAssault::VictoryConditionBossAssault(const Rx::Observable<Rx::Unit>& ticks, bool isAlly)
    : VictoryConditionBase(ticks, isAlly) {
    Start();
}

void VictoryConditionBossAssault::Judge() {
    if (!IsReadyBattle()) return;
    const auto wave = FindBattleService<IWave>();
    const auto assault = FindBattleService<IAssaultSituation>();
    // Without the final-wave test, bosses gone in an earlier wave would win the stage.
    if (wave && assault && wave->IsFinalWave()) {
        SetJudged(IsAlly() && assault->IsAssaultBossesInWave());
    }
}

VictoryConditionTimeOver::VictoryConditionTimeOver(const Rx::Observable<Rx::Unit>& ticks, bool isAlly)
    : VictoryConditionBase(ticks, isAlly) {
    const auto timer = FindBattleService<IBattleTimer>();
    if (!timer) {
        throw Engine::InvalidOperationException("VictoryConditionTimeOver: the battle has no stage timer");
    }
    // The flag changes only when the timer reports. A remaining 1.0 floors to 1 and is not over;
    // 0.9 floors to 0 and is.
    m_Timer.Add(timer->OnSecondsUpdate().Subscribe(
        [this](const Times& times) { isTimeOver = std::floor(static_cast<float>(times.RemainLimitSeconds)) < 1.0f; }));
    Start();
}

void VictoryConditionTimeOver::Judge() {
    if (IsSceneInitialized()) {
        // After a Reset the flag is false until the timer's next report, so the condition can be
        // met again as soon as that report is still below 1.
        SetJudged(isTimeOver);
    }
}

VictoryConditionOverLine::VictoryConditionOverLine(const Rx::Observable<Rx::Unit>& ticks, bool isAlly)
    : VictoryConditionBase(ticks, isAlly) {
    if (!isAlly) {
        Engine::Log::Error("敵の勝利条件としては設定出来ません！！");
    }
    Start();
}

void VictoryConditionOverLine::Judge() {
    if (!IsAlly() || !IsReadyBattle()) return;
    const auto* registry = Units::IUnitRegistry::Instance();
    const auto* line = registry->EnemyDefenseLine();
    if (line == nullptr) return;
    // Only the first ally that is not dead is compared, so the result rests on the registry
    // listing the front-most ally first. With the line's centre at 500, an ally at 500 meets the
    // condition and one at 499 does not. If all are dead, nothing is set.
    for (const auto& ally : registry->Allies()) {
        if (ally.State != UnitState::STATE_DEAD) {
            SetJudged(line->GetCenterPoint() <= ally.CenterPoint);
            return;
        }
    }
}

VictoryConditionBastionAssault::VictoryConditionBastionAssault(const Rx::Observable<Rx::Unit>& ticks, bool isAlly)
    : VictoryConditionBase(ticks, isAlly) {
    if (isAlly) {
        Engine::Log::Error("プレイヤーの勝利条件としては設定出来ません！！");
    } else if (const auto bus = FindBattleService<IEventBus>()) {
        // The bus is looked up just this once, so one registered later is not heard. Reset leaves
        // this subscription in place, and a further death after a Continue meets the condition
        // again.
        m_DeadBastion.Add(bus->OnDeadBastion().Subscribe([this](const BastionPtr&) { SetJudged(true); }));
    }
    Start();
}

#if QUARN_DEVELOPMENT_BUILD
// Judge does nothing here, so the ticks alone cannot meet this condition; it changes through
// SetJudgedByDebugMenu and Reset.
VictoryConditionDebuggable::VictoryConditionDebuggable(const Rx::Observable<Rx::Unit>& ticks, bool isAlly)
    : VictoryConditionBase(ticks, isAlly) {
    Start();
}
#endif

} // namespace AppBattle::VictoryConditions
