#pragma once
// The keys of the battle's two updaters in the battle locator.

#include <cstdint>

namespace AppBattle {

enum class UpdateType : std::int32_t {
    // Runs from the HUD's entry animation on: unit views, the Bastion, the
    // automatic scroll, the playing game speed.
    BattleStart = 0,
    // Runs only once the battle proper has begun: spawning, sortie points, the
    // stage timer, the judge, skills, projectiles.
    BattleStartAnimationComplete = 1,
};

} // namespace AppBattle
