/*
 * Steps a level up one at a time and hashes it by the same two fields that its equality compares.
 */
#include "src/Battle/Engine/UnitData/ReinforceLevel.h"

#include <functional>

namespace Quarn::Domain::Battle {

ReinforceLevel::Result ReinforceLevel::TryReinforce() {
    if (Level < MaxLevel) {
        // Read before the increment, because LevelUpCost prices the step from the current Level.
        const std::int32_t cost = LevelUpCost();
        const std::int32_t previous = Level;
        ++Level;
        return Result{true, previous, Level, cost, Level >= MaxLevel};
    }
    return Result{false, Level, Level, 0, true};
}

std::size_t ReinforceLevel::Hash() const noexcept {
    const std::size_t a = std::hash<std::int32_t>{}(Level);
    const std::size_t b = std::hash<std::int32_t>{}(MaxLevel);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

} // namespace Quarn::Domain::Battle
