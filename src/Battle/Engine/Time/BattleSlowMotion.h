#pragma once
// The battle's slow motion. Playing sets the hand-off's slow mode (game speed
// 0.1) and starts a timer of SLOW_TIME seconds of real time, which the game speed
// does not touch; when it fires, the pending callbacks run in the order they were
// added, are cleared, and slow mode ends. Playing again while one runs restarts
// the full second and keeps the callbacks already pending.
//
// It plays one without callback when a named or boss unit dies and on every hit
// on the Bastion (from the battle event bus). Main thread only.

#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Time/IBattleSlowMotion.h"

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"

#include <vector>

namespace AppBattle {

class BattleSlowMotion final : public IBattleSlowMotion {
public:
    static constexpr float SLOW_TIME = 1.0f;

    explicit BattleSlowMotion(const IEventBus& eventBus);
    ~BattleSlowMotion() override;
    BattleSlowMotion(const BattleSlowMotion&) = delete;
    BattleSlowMotion& operator=(const BattleSlowMotion&) = delete;

    void PlaySlowMotion(std::function<void()> callback) override;

private:
    void OnSlowTimeEnded();

    std::vector<std::function<void()>> m_CallBack;
    // Counts the slow motions played, so that the end of one knows whether a
    // callback started another.
    unsigned m_Generation = 0;
    Rx::Disposable m_Disposable;
    Rx::CompositeDisposable m_Subscriptions;
};

} // namespace AppBattle
