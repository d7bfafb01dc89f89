#pragma once
// The automatic strategy attack: on every strategy progress the gauge publishes,
// while the play mode's auto strategy switch is on, a full gauge (progress 1 or
// more) asks for the strike on the battle event bus. The strike empties the
// gauge, so the following progress values are below 1 again. While the army
// marches between waves the request is held back; the first progress after the
// march fires it.
//
// Keeps no state between progress values beyond its subscription. Main thread
// only, inside the bus's publication.

#include "src/Battle/Engine/AutoMode/IAutoStrategy.h"

#include "engine/rx/CompositeDisposable.h"

#include <memory>

namespace AppBattle {
class IEventBus;
class IEventObserver;
class IPhaseProgress;
} // namespace AppBattle

namespace AppBattle::PlayMode {
class IPlayMode;
} // namespace AppBattle::PlayMode

namespace AppBattle::AutoMode {

class AutoStrategy final : public IAutoStrategy {
public:
    AutoStrategy(const IEventBus& bus, std::shared_ptr<IEventObserver> observer,
                 std::shared_ptr<const IPhaseProgress> phaseProgress, std::shared_ptr<PlayMode::IPlayMode> playMode);
    ~AutoStrategy() override;
    AutoStrategy(const AutoStrategy&) = delete;
    AutoStrategy& operator=(const AutoStrategy&) = delete;

private:
    void OnProgress(float progress);

    std::shared_ptr<IEventObserver> m_EventObserver;
    std::shared_ptr<const IPhaseProgress> m_PhaseProgress;
    std::shared_ptr<PlayMode::IPlayMode> m_PlayMode;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle::AutoMode
