#include "engine/base/Random.h"

#include <random>
#include <utility>

namespace Engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::shared_ptr<Random>& SharedSlot() {
    static std::shared_ptr<Random> shared;
    return shared;
}

} // namespace

Random::Random(std::uint64_t seed) { Reset(seed); }

void Random::Reset(std::uint64_t seed) {
    m_seed = seed;
    std::uint64_t state = seed;
    const std::uint64_t a = SplitMix64(state);
    const std::uint64_t b = SplitMix64(state);
    m_state[0] = static_cast<std::uint32_t>(a);
    m_state[1] = static_cast<std::uint32_t>(a >> 32);
    m_state[2] = static_cast<std::uint32_t>(b);
    m_state[3] = static_cast<std::uint32_t>(b >> 32);
    // splitmix64 never yields four zero words in a row, but an all-zero state would
    // stick at zero, so guard it anyway.
    if ((m_state[0] | m_state[1] | m_state[2] | m_state[3]) == 0) {
        m_state[0] = 1;
    }
}

std::unique_ptr<Random> Random::FromEntropy() {
    std::random_device device;
    const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return std::make_unique<Random>(seed);
}

// xoshiro128** 1.1.
std::uint32_t Random::NextUInt32() {
    const std::uint32_t result = RotateLeft(m_state[1] * 5, 7) * 9;
    const std::uint32_t t = m_state[1] << 9;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = RotateLeft(m_state[3], 11);
    return result;
}

// Multiply-and-shift with rejection of the short first interval, so every value
// below the bound is equally likely.
std::uint32_t Random::NextBelow(std::uint32_t bound) {
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt32()) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt32()) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

float Random::Value() {
    constexpr std::uint32_t steps = 1u << 24; // every multiple of 2^-24 in [0, 1] is exact in a float
    return static_cast<float>(NextBelow(steps + 1)) / static_cast<float>(steps);
}

float Random::Range(float a, float b) {
    const float t = Value();
    // The end points come out exactly, whatever rounding a + (b - a) would do.
    if (t == 1.0f) {
        return b;
    }
    return a + (b - a) * t;
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(static_cast<std::int64_t>(a) + NextBelow(span));
}

Random& Random::FillShared() {
    auto& slot = SharedSlot();
    if (!slot) {
        slot = FromEntropy();
    }
    s_current = slot.get();
    return *slot;
}

std::shared_ptr<Random> Random::SetShared(std::shared_ptr<Random> random) {
    auto& slot = SharedSlot();
    std::shared_ptr<Random> previous = std::move(slot);
    slot = random ? std::move(random) : std::shared_ptr<Random>(FromEntropy());
    s_current = slot.get();
    return previous;
}

Random::ScopedShared::ScopedShared(std::shared_ptr<Random> random)
    : m_current(random ? std::move(random) : std::shared_ptr<Random>(FromEntropy())), m_previous(SetShared(m_current)) {
}

Random::ScopedShared::ScopedShared(std::uint64_t seed) : ScopedShared(std::make_shared<Random>(seed)) {}

Random::ScopedShared::~ScopedShared() {
    // A previous slot that was never filled goes back to empty, to be filled lazily.
    auto& slot = SharedSlot();
    slot = std::move(m_previous);
    s_current = slot.get();
}

} // namespace Engine
