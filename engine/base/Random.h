#pragma once
// The game's random source.
//
// A Random is a xoshiro128** generator seeded through splitmix64; results for a seed
// are the same on every run, compiler and platform (the mappings to ranges are our
// own, not the standard library's distributions). Draws are virtual so a test can
// script them with a subclass.
//
// Shared() is the process-wide source the game draws from; it starts seeded from
// the operating system's entropy. Tests install a seeded one with ScopedShared, or
// SetShared. Main thread only: the shared source is not locked.

#include <cstdint>
#include <memory>

namespace Engine {

class Random {
public:
    explicit Random(std::uint64_t seed);
    virtual ~Random() = default;
    Random(const Random&) = default;
    Random& operator=(const Random&) = default;

    // A new source seeded from the operating system's entropy.
    static std::unique_ptr<Random> FromEntropy();

    std::uint64_t Seed() const { return m_seed; }
    // Starts the sequence of `seed` again.
    void Reset(std::uint64_t seed);

    // The next raw 32 bits.
    virtual std::uint32_t NextUInt32();
    // A float in [0, 1], both ends included (2^24 + 1 equally likely values).
    virtual float Value();
    // A float from a to b, both ends included: a + (b - a) * Value(), and exactly b
    // when the draw is 1. a > b works the other way round; a == b gives a.
    virtual float Range(float a, float b);
    // An integer from a up to b, b excluded, every value equally likely; a when b <= a.
    virtual int Range(int a, int b);

    // The process-wide source; never null.
    static Random& Shared() {
        if (Random* const current = s_current) [[likely]]
            return *current;
        return FillShared();
    }
    // Replaces the process-wide source and returns the previous one; null restores
    // a new entropy-seeded source.
    static std::shared_ptr<Random> SetShared(std::shared_ptr<Random> random);

    // Installs a source for its lifetime and puts the previous one back after.
    class ScopedShared {
    public:
        explicit ScopedShared(std::shared_ptr<Random> random);
        explicit ScopedShared(std::uint64_t seed);
        ~ScopedShared();
        ScopedShared(const ScopedShared&) = delete;
        ScopedShared& operator=(const ScopedShared&) = delete;

        Random& Get() const { return *m_current; }

    private:
        std::shared_ptr<Random> m_current;
        std::shared_ptr<Random> m_previous;
    };

protected:
    // A uniform integer in [0, bound) for bound > 0, without bias.
    std::uint32_t NextBelow(std::uint32_t bound);

private:
    // Fills an empty process-wide slot with an entropy-seeded source.
    static Random& FillShared();
    // What the process-wide slot holds, read without a call at every draw;
    // null while the slot is empty.
    static inline Random* s_current = nullptr;

    std::uint64_t m_seed = 0;
    std::uint32_t m_state[4] = {};
};

} // namespace Engine
