#pragma once
// The stage timer on an updater's game time: starts at the stage's limit and
// loses each frame's game time, with no lower bound (it goes below zero while the
// battle still runs). It publishes when the floor of the remaining time changes
// by a whole second or more over a frame, so a 180 s stage first publishes at
// 179.98 and a frame longer than a second publishes once, with the new value.

#include "src/Battle/Engine/Time/IBattleTimer.h"
#include "src/Battle/Engine/Time/IUpdater.h"

#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

namespace AppBattle {

class BattleTimer final : public IBattleTimer {
public:
    // The limit is the hand-off stage's (StageConfig::LimitSeconds), which must be
    // set.
    explicit BattleTimer(const IUpdater& updater);
    // The same with the limit given.
    BattleTimer(const IUpdater& updater, float limitSeconds);

    AppBattle::Times Times() const override { return _times; }
    Rx::Observable<AppBattle::Times> OnSecondsUpdate() const override { return secondsUpdatedSubject; }
    void Reset() override;

private:
    void UpdateLimitTime(float deltaTime);

    AppBattle::Times _times;
    Rx::Subject<AppBattle::Times> secondsUpdatedSubject;
    Rx::Disposable m_Update;
};

} // namespace AppBattle
