#pragma once
// The phase machine of the waves. It announces wave starts, marches and the
// final break-through on the event bus and hears those events itself, so each
// phase change happens inside the sending call:
//
//     None -(WaveStart)-> Wave -(MarchStart)-> March -(WaveStart)-> Wave ...
//          -(BrokenThroughAllWaves)-> BrokenThroughAllWaves (final)
//
// Each tick of battle time: in Wave, a wave whose enemies are all defeated is
// broken through (BrokenThroughAllWaves in the last wave, otherwise MarchStart
// with the wave's number); in March, the march timer is asked whether it is
// over (then the next wave starts) and otherwise for its progress, which is
// published as Marching. Both questions advance the timer by the frame's battle
// time, so a march that goes on advances twice a frame: a 6 s march ends after
// 3 s of battle time, its progress running from about 0 to 1 meanwhile.
//
// Main thread only.

#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/Phase/IAssaultSituation.h"
#include "src/Battle/Engine/Phase/IPhaseProgress.h"
#include "src/Battle/Engine/Phase/IWave.h"
#include "src/Battle/Engine/Time/IUpdater.h"

#include "src/App/Time/WaitGameTimeObject.h"

#include "engine/rx/CompositeDisposable.h"

#include <memory>

namespace AppBattle {

class PhaseProgress final : public IPhaseProgress {
public:
    enum class Phase { None = 0, Wave = 1, March = 2, BrokenThroughAllWaves = 3 };

    // `updater` is the BattleStartAnimationComplete updater.
    PhaseProgress(const IUpdater& updater, const IEventBus& eventBus, const IEventObserver& eventObserver,
                  std::shared_ptr<IWave> wave, std::shared_ptr<const IAssaultSituation> assaultSituation);
    ~PhaseProgress() override { m_Subscriptions.Dispose(); }
    PhaseProgress(const PhaseProgress&) = delete;
    PhaseProgress& operator=(const PhaseProgress&) = delete;

    bool IsPrevBattle() const override { return mPhase == Phase::None; }
    bool IsInBattle() const override { return mPhase == Phase::Wave; }
    bool IsMarching() const override { return mPhase == Phase::March; }
    bool IsBrokenThroughAllWaves() const override { return mPhase == Phase::BrokenThroughAllWaves; }
    void BattleStart() override;

private:
    void Step();

    Phase mPhase = Phase::None;
    const IEventObserver& mEventObserver;
    std::shared_ptr<IWave> mWave;
    std::shared_ptr<const IAssaultSituation> mAssaultSituation;
    WaitGameTimeObject mMarchingTimer;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle
