#pragma once
// Which of the player's units fell in the battle, for the result post and the
// survival result: the unit ids of the fallen team units (each once) and whether
// the borrowed supporter fell.

#include <cstdint>
#include <vector>

namespace AppBattle {

class IUnitDeadWatcher {
public:
    virtual ~IUnitDeadWatcher() = default;

    // Starts following the allies the unit manager puts on the lane.
    virtual void Initialize() = 0;
    virtual const std::vector<std::int32_t>& DeadUnitList() const = 0;
    virtual bool IsDeadSupporter() const = 0;
    virtual void SetIsDeadSupporter(bool value) = 0;
};

} // namespace AppBattle
