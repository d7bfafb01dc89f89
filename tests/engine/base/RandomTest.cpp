/*
 * Pins a seeded generator from its raw 32-bit draws up to the integer and float mappings built on
 * them, then the shared instance. A subclass overrides the raw draw, so chosen values pass through
 * the real mappings and reach their ends exactly instead of by chance. Replacements of the shared
 * source nest, and each scope puts back the source it found.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Engine::Random;

// Plays back fixed raw draws, to reach the ends of the mappings.
class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(std::vector<std::uint32_t> draws) : Random(0), m_draws(std::move(draws)) {}
    // The index wraps around, so a single scripted draw repeats for as long as it is asked for.
    // The list must not be empty, since its size is the divisor.
    std::uint32_t NextUInt32() override { return m_draws.at(m_next++ % m_draws.size()); }

private:
    std::vector<std::uint32_t> m_draws;
    std::size_t m_next = 0;
};

TEST(RandomTest, SequenceOfASeedIsFixed) {
    // Pinned so that a change of generator, seeding or mapping shows up here: stored
    // seeds and replays depend on these sequences.
    Random random(42);
    std::array<std::uint32_t, 4> raw{};
    for (auto& value : raw) {
        value = random.NextUInt32();
    }
    EXPECT_EQ(raw, (std::array<std::uint32_t, 4>{1776835114u, 4165204688u, 17111135u, 2317295270u}));
    // Continues after the four raw draws above, so an added or dropped draw would change this
    // value too.
    EXPECT_EQ(random.Range(0, 100), 65);

    Random a(7);
    Random b(7);
    Random c(8);
    bool differs = false;
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t x = a.NextUInt32();
        EXPECT_EQ(x, b.NextUInt32());
        differs = differs || x != c.NextUInt32();
    }
    EXPECT_TRUE(differs);

    Random again(99);
    const float first = again.Value();
    // An extra draw moves the state on, so the equal value below shows that Reset rewinds it.
    again.NextUInt32();
    again.Reset(99);
    EXPECT_EQ(again.Value(), first);
    EXPECT_EQ(again.Seed(), 99u);
}

TEST(RandomTest, IntegerRangeExcludesTheTop) {
    Random random(1);
    EXPECT_EQ(random.Range(3, 3), 3);
    // An empty or reversed integer range returns its first argument and does not throw.
    EXPECT_EQ(random.Range(5, 2), 5);
    std::array<int, 3> counts{};
    for (int i = 0; i < 3000; ++i) {
        const int value = random.Range(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        ++counts[static_cast<std::size_t>(value)];
    }
    for (const int count : counts) {
        // About 1000 of each are expected with a standard deviation near 26, so 850 catches a
        // skewed mapping.
        EXPECT_GT(count, 850);
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(random.Range(-4, -3), -4);
        // The width of this range, 4294967295, does not fit in an int.
        const int wide = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    // The top raw draw maps to 1 and so to b exactly; 1 maps to 0 and so to a.
    ScriptedRandom top({0xFFFFFFFFu});
    EXPECT_EQ(top.Value(), 1.0f);
    EXPECT_EQ(top.Range(0.1f, 0.7f), 0.7f);
    ScriptedRandom bottom({1u});
    EXPECT_EQ(bottom.Value(), 0.0f);
    EXPECT_EQ(bottom.Range(0.1f, 0.7f), 0.1f);
    // A raw 0 lies in the rejected sliver and is drawn again.
    ScriptedRandom rejected({0u, 1u});
    EXPECT_EQ(rejected.Value(), 0.0f);

    Random random(3);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Range(-2.0f, 2.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 2.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 10000, 0.0, 0.1);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
    // Reversed float ends still span the values between them, unlike the integer form, which
    // returns the first argument.
    const float reversed = random.Range(5.0f, 1.0f);
    EXPECT_GE(reversed, 1.0f);
    EXPECT_LE(reversed, 5.0f);
}

TEST(RandomTest, SharedSourceCanBeReplacedForAScope) {
    Random* const before = &Random::Shared();
    {
        const Random::ScopedShared scoped(1234);
        Random expected(1234);
        EXPECT_EQ(&Random::Shared(), &scoped.Get());
        EXPECT_EQ(Random::Shared().Range(0, 1'000'000), expected.Range(0, 1'000'000));
        {
            const Random::ScopedShared inner(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{0xFFFFFFFFu}));
            EXPECT_EQ(Random::Shared().Value(), 1.0f);
        }
        EXPECT_EQ(&Random::Shared(), &scoped.Get());
    }
    EXPECT_EQ(&Random::Shared(), before);

    // SetShared hands back the source it replaced; after null, Shared() still refers to an object,
    // but a different one.
    const auto previous = Random::SetShared(nullptr);
    EXPECT_NE(&Random::Shared(), previous.get());
    Random::SetShared(previous);
    EXPECT_EQ(&Random::Shared(), before);
}

} // namespace
