#pragma once
// The stage timer: the stage's time limit counted down in game time.

#include "src/Battle/Engine/Time/Times.h"

#include "engine/rx/Observable.h"

namespace AppBattle {

class IBattleTimer {
public:
    virtual ~IBattleTimer() = default;

    virtual AppBattle::Times Times() const = 0;
    // The current times, each time the whole-second count of the remaining time
    // changes; nothing at the start.
    virtual Rx::Observable<AppBattle::Times> OnSecondsUpdate() const = 0;
    // Back to the full limit.
    virtual void Reset() = 0;
};

} // namespace AppBattle
