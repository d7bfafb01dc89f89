#pragma once
// Conversions of floating-point results to 32-bit integers without undefined
// behaviour: out-of-range values take the nearest end of the range and NaN gives 0.

#include <cmath>
#include <cstdint>
#include <limits>

namespace App::Numeric {

// Truncates toward zero, saturating at the 32-bit range.
inline std::int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Rounds to the nearest integer with halves going to the even neighbour, then
// saturates at the 32-bit range.
inline std::int32_t RoundHalfEvenToInt32(double value) { return TruncateToInt32(std::nearbyint(value)); }

} // namespace App::Numeric
