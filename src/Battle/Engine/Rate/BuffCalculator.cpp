#include "src/Battle/Engine/Rate/BuffCalculator.h"

#include <cstdint>

namespace AppBattle {

namespace {

// Two's-complement wrap of a 64-bit sum to 32 bits, as the 32-bit arithmetic of
// the rule gives it.
std::int32_t Wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

} // namespace

PartRate BuffCalculator::Sum(std::span<const std::optional<PartRate>> buffRates) {
    std::int32_t sum = 0;
    for (const auto& rate : buffRates) {
        sum = Wrap32(static_cast<std::int64_t>(sum) + (rate ? rate->TenThousand() : 10000));
    }
    const std::int32_t count = static_cast<std::int32_t>(buffRates.size());
    const std::int32_t neutral = Wrap32(static_cast<std::int64_t>(count) * 10000);
    const std::int32_t parts =
        Wrap32(static_cast<std::int64_t>(Wrap32(static_cast<std::int64_t>(sum) - neutral)) + 10000);
    // A rate already built from these very parts is the result, and saves
    // building it again; most sums leave one rate as it is.
    for (const auto& rate : buffRates) {
        if (rate && rate->IsWholeParts() && rate->TenThousand() == parts) return *rate;
    }
    if (parts == 10000) return PartRate::One();
    return PartRate(PartRate::Part::TenThousand, static_cast<float>(parts));
}

} // namespace AppBattle
