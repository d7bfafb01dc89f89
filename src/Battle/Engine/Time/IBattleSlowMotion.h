#pragma once
// One second of real-time slow motion (game speed 0.1).

#include <functional>

namespace AppBattle {

class IBattleSlowMotion {
public:
    virtual ~IBattleSlowMotion() = default;

    // `callback` may be empty; it runs when the slow motion ends.
    virtual void PlaySlowMotion(std::function<void()> callback) = 0;
};

} // namespace AppBattle
