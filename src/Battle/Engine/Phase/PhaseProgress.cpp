/*
 * Turns the updater's ticks into wave events. Step reads the phase, the assault flag and the wave
 * count but only sends events; the constructor's subscriptions to the same bus change the phase.
 * BattleStart sends the first wave start, and until then Step does nothing.
 */
#include "src/Battle/Engine/Phase/PhaseProgress.h"

#include <utility>

namespace AppBattle {

PhaseProgress::PhaseProgress(const IUpdater& updater, const IEventBus& eventBus, const IEventObserver& eventObserver,
                             std::shared_ptr<IWave> wave, std::shared_ptr<const IAssaultSituation> assaultSituation)
    : mEventObserver(eventObserver), mWave(std::move(wave)), mAssaultSituation(std::move(assaultSituation)) {
    m_Subscriptions.Add(updater.OnUpdate().Subscribe([this](float) { Step(); }));
    m_Subscriptions.Add(eventBus.OnWaveStart().Subscribe([this](std::int32_t) { mPhase = Phase::Wave; }));
    m_Subscriptions.Add(eventBus.OnMarchStart().Subscribe([this](std::int32_t) {
        mMarchingTimer.startTime(mWave->MarchingTime());
        mPhase = Phase::March;
    }));
    m_Subscriptions.Add(
        eventBus.OnBrokenThroughAllWaves().Subscribe([this](bool) { mPhase = Phase::BrokenThroughAllWaves; }));
}

void PhaseProgress::BattleStart() { mEventObserver.WaveStartSubject().OnNext(mWave->NowWave()); }

void PhaseProgress::Step() {
    switch (mPhase) {
    case Phase::Wave:
        if (mAssaultSituation->IsAssaultAllInWave()) {
            if (mWave->IsFinalWave()) {
                // The subscription has moved mPhase out of Wave by the time OnNext returns, so the
                // next tick doesn't send this again although the flag is still true.
                mEventObserver.BrokenThroughAllWavesSubject().OnNext(true);
            } else {
                mEventObserver.MarchStartSubject().OnNext(mWave->NowWave());
            }
        }
        break;
    case Phase::March:
        if (mMarchingTimer.checkWaitTime()) {
            // Counted up before the event: with three waves, clearing wave 1 sends MarchStart with
            // 1, then WaveStart with 2.
            mWave->IncrementNowWave();
            mEventObserver.WaveStartSubject().OnNext(mWave->NowWave());
        } else {
            mEventObserver.MarchingSubject().OnNext(mMarchingTimer.progress());
        }
        break;
    case Phase::None:
    case Phase::BrokenThroughAllWaves:
        break;
    }
}

} // namespace AppBattle
