/*
 * Pins down how a rate is stored and combined: as whole ten-thousandths, where 10000 is 100%,
 * beside percent and normalized views that keep the unrounded input. The first tests fix rounding,
 * products, sums and equality of single rates. The later ones build on these for
 * BuffCalculator::Sum, which adds up distances from 100% and must return a rate whose views match
 * one built from the resulting parts.
 */
#include "src/Battle/Engine/Rate/BuffCalculator.h"
#include "src/Battle/Engine/Rate/PartRate.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include <optional>
#include <vector>

namespace {

using AppBattle::BuffCalculator;
using Part = PartRate::Part;

PartRate Parts(float value) { return PartRate(Part::TenThousand, value); }

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The float views skip that
// rounding: 12345.6 has 12346 parts but still reads 123.456 percent. A unit outside the enum gives
// zero in all three views.
TEST(PartRateTest, ConstructionRoundsHalvesToEvenAndKeepsTheInput) {
    struct Case {
        Part part;
        float value;
        int tenThousand;
        float hundred;
        float normalized;
    };
    const Case cases[] = {
        {Part::Hundred, 15.0f, 1500, 15.0f, 0.15f},     {Part::TenThousand, 2.5f, 2, 0.025f, 0.00025f},
        {Part::TenThousand, 3.5f, 4, 0.035f, 0.00035f}, {Part::TenThousand, 12345.6f, 12346, 123.456f, 1.23456f},
        {static_cast<Part>(7), 500.0f, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const PartRate rate(c.part, c.value);
        EXPECT_EQ(rate.TenThousand(), c.tenThousand) << c.value;
        EXPECT_FLOAT_EQ(rate.Hundred(), c.hundred) << c.value;
        EXPECT_FLOAT_EQ(rate.Normalized(), c.normalized) << c.value;
    }
}

// A product is a * b / 10000 cut toward zero, not rounded: 3 x 3333 is 0.9999 and gives 0, and -3
// x 5000 is -1.5 and gives -1.
TEST(PartRateTest, ArithmeticActsOnTheRoundedParts) {
    struct Case {
        float a;
        float b;
        int product;
        int sum;
    };
    const Case cases[] = {
        {1500, 12000, 1800, 13500}, {3, 3333, 0, 3336},  {-3, 5000, -1, 4997},
        {10000, 4321, 4321, 14321}, {9999, 1, 0, 10000}, {12000, 13000, 15600, 25000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parts(c.a).Multiply(Parts(c.b)).TenThousand(), c.product) << c.a << " x " << c.b;
        EXPECT_EQ(Parts(c.a).Sum(Parts(c.b)).TenThousand(), c.sum) << c.a << " + " << c.b;
    }
    // The result is an exact view of its whole parts.
    EXPECT_FLOAT_EQ(Parts(1500).Multiply(Parts(12000)).Hundred(), 18.0f);
}

TEST(PartRateTest, EqualityNeedsTheSamePartsAndPercentButTheHashOnlyTheParts) {
    const PartRate fromParts = Parts(150);
    const PartRate fromPercent(Part::Hundred, 1.5f);
    EXPECT_TRUE(fromParts.Equals(&fromPercent));
    // 150.4 rounds to 150 parts but keeps 1.504 percent, so it differs from 150 while sharing its
    // hash.
    const PartRate unrounded = Parts(150.4f);
    EXPECT_FALSE(unrounded.Equals(&fromParts));
    EXPECT_EQ(unrounded.TenThousand(), fromParts.TenThousand());
    EXPECT_EQ(unrounded.GetHashCode(), fromParts.GetHashCode());
    EXPECT_FALSE(fromParts.Equals(nullptr));
    EXPECT_EQ(PartRate::Zero().TenThousand(), 0);
    EXPECT_EQ(PartRate::One().TenThousand(), 10000);
}

// The total is 10000 plus each (rate - 10000), with absent rates adding nothing. For +30% and -50%
// that is 10000 + 3000 - 5000 = 8000. There is no floor at zero: three halves end at -5000.
TEST(BuffCalculatorTest, SumsEachRatesDifferenceFromOneHundredPercent) {
    struct Case {
        const char* name;
        std::vector<std::optional<PartRate>> rates;
        int expected;
    };
    const Case cases[] = {
        {"nothing", {}, 10000},
        {"two absent rates", {std::nullopt, std::nullopt}, 10000},
        {"one rate and an absent one", {Parts(12000), std::nullopt}, 12000},
        {"two +20%", {Parts(12000), Parts(12000)}, 14000},
        {"+30% and -50%", {Parts(13000), Parts(5000)}, 8000},
        {"three halves", {Parts(5000), Parts(5000), Parts(5000)}, -5000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuffCalculator::Sum(c.rates).TenThousand(), c.expected) << c.name;
    }
    EXPECT_EQ(BuffCalculator::Sum({Parts(12000), std::nullopt}).TenThousand(), 12000);
}

// A sum hands back an input or One() when it already holds the result: every
// view must still be bit for bit that of a rate built from the summed parts,
// so an input of the same parts but another percent view (or -0) is not it.
TEST(BuffCalculatorTest, SumGivesExactlyTheViewsOfARateBuiltFromTheParts) {
    // Comparing floats with == would take -0 and 0 as equal, so the views are compared by their
    // bit patterns.
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    struct Case {
        const char* name;
        std::vector<std::optional<PartRate>> rates;
    };
    // 16777216 + 10001 - 10000 is 16777217, which a float cannot hold. The parts of the sum must
    // therefore already have gone through float, or they would differ from those of the rebuilt
    // rate.
    const Case cases[] = {
        {"neutral and a bonus", {Parts(10000), Parts(10700)}},
        {"a bonus alone", {std::nullopt, Parts(9300)}},
        {"no bonus at all", {Parts(10000), std::nullopt}},
        {"same parts, unrounded input", {Parts(12000.4f), std::nullopt}},
        {"same parts, built from percent", {PartRate(PartRate::Part::Hundred, 120.0f)}},
        {"zero as -0", {Parts(-0.0f)}},
        {"neutral, unrounded", {Parts(10000.3f)}},
        {"beyond float precision", {Parts(16777216.0f), Parts(10001)}},
        {"wrapping sum", {Parts(2147483648.0f), Parts(20000)}},
    };
    for (const Case& c : cases) {
        const PartRate sum = BuffCalculator::Sum(c.rates);
        const PartRate built(PartRate::Part::TenThousand, static_cast<float>(sum.TenThousand()));
        EXPECT_EQ(sum.TenThousand(), built.TenThousand()) << c.name;
        EXPECT_EQ(bits(sum.Hundred()), bits(built.Hundred())) << c.name;
        EXPECT_EQ(bits(sum.Normalized()), bits(built.Normalized())) << c.name;
        EXPECT_TRUE(sum.IsWholeParts()) << c.name;
    }
    // Being whole depends on the stored views too: 120.0 percent has 12000 parts and still does
    // not count, while a negative whole value does.
    EXPECT_FALSE(Parts(12000.4f).IsWholeParts());
    EXPECT_FALSE(Parts(-0.0f).IsWholeParts());
    EXPECT_FALSE(PartRate(PartRate::Part::Hundred, 120.0f).IsWholeParts());
    EXPECT_TRUE(Parts(-5000).IsWholeParts());
}

} // namespace
