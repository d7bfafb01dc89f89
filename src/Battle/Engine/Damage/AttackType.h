#pragma once
// How a hit is delivered, as the damage rules see it.

#include <cstdint>

namespace Quarn::Domain::Usecase {

enum class AttackType : std::int32_t {
    Short = 0,    // melee
    Long = 1,     // ranged
    Strategy = 2, // the player's strategy attack
};

} // namespace Quarn::Domain::Usecase
