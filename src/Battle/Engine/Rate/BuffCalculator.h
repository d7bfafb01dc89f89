#pragma once
// Combines multiplicative rates additively: each rate adds its difference from
// 100%, an absent rate counting as 100% (neutral). No rates give 100%; two +20%
// give 140% (not 144%); +30% and -50% give 80%. The result may fall to 0 or below,
// and its users multiply with it unclamped. Sums are 32-bit, wrapping as 32-bit
// integers do.

#include "src/Battle/Engine/Rate/PartRate.h"

#include <initializer_list>
#include <optional>
#include <span>

namespace AppBattle {

class BuffCalculator {
public:
    BuffCalculator() = delete;

    static PartRate Sum(std::span<const std::optional<PartRate>> buffRates);
    static PartRate Sum(std::initializer_list<std::optional<PartRate>> buffRates) {
        return Sum(std::span<const std::optional<PartRate>>(buffRates.begin(), buffRates.size()));
    }
};

} // namespace AppBattle
