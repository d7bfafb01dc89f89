#pragma once
// The marching sound of a unit.

#include <cstdint>

namespace AppBattle {

enum class MoveSe : std::int32_t {
    Infantry = 0,
    Cavalry = 1,
    Drum = 2,
};

} // namespace AppBattle
