#pragma once
// A source of game-scaled frame time: the frame's elapsed time times the game
// speed of the hand-off, published once a frame while the updater's run
// condition holds.

#include "engine/rx/Observable.h"

namespace AppBattle {

class IUpdater {
public:
    virtual ~IUpdater() = default;

    // Published in the per-frame phase.
    virtual Rx::Observable<float> OnUpdate() const = 0;
    // The same value, published after every component's per-frame work of the frame.
    virtual Rx::Observable<float> OnLateStep() const = 0;
    // Whether the run condition holds now.
    virtual bool IsActive() const = 0;
};

} // namespace AppBattle
