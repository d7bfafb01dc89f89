#pragma once
// The side a unit fights on. Stored in master data as these numbers.

#include <cstdint>

namespace Quarn::Domain::Units {

enum class Affiliation : std::int32_t {
    Ally = 0,
    Enemy = 1,
};

} // namespace Quarn::Domain::Units
