#pragma once
// Where a side's new units appear on the lane.

#include "engine/core/Vector.h"

namespace AppBattle::Units {

class ISpawnPoint {
public:
    virtual ~ISpawnPoint() = default;
    virtual Engine::Vector3 GetSpawnPosition() = 0;
};

} // namespace AppBattle::Units
