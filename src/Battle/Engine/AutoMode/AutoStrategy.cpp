/*
 * Turns a full strategy gauge into a strike request. The constructor subscribes OnProgress to the
 * bus, and a value that passes its three tests is answered through the observer.
 */
#include "src/Battle/Engine/AutoMode/AutoStrategy.h"

#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/Phase/IPhaseProgress.h"
#include "src/Battle/Engine/PlayMode/IPlayMode.h"

namespace AppBattle::AutoMode {

AutoStrategy::AutoStrategy(const IEventBus& bus, std::shared_ptr<IEventObserver> observer,
                           std::shared_ptr<const IPhaseProgress> phaseProgress,
                           std::shared_ptr<PlayMode::IPlayMode> playMode)
    : m_EventObserver(std::move(observer)), m_PhaseProgress(std::move(phaseProgress)), m_PlayMode(std::move(playMode)) {
    m_Subscriptions.Add(bus.OnUpdateStrategyProgress().Subscribe([this](const float& p) { OnProgress(p); }));
}

// The handler captures a bare `this`, so the subscription must not outlive the object.
AutoStrategy::~AutoStrategy() { m_Subscriptions.Dispose(); }

void AutoStrategy::OnProgress(float progress) {
    if (m_PhaseProgress->IsMarching()) return;
    if (progress < 1.0f) return;
    // A refused value is not remembered: switching on at a full gauge fires only with the next
    // progress value.
    if (!m_PlayMode->AutoStrategy().On()) return;
    m_EventObserver->ActivateStrategySubject().OnNext(Rx::Unit{});
}

} // namespace AppBattle::AutoMode
