// The rank and price values, the player-level progress and the rate in parts per
// 10,000.

#include "tests/src/Data/Unit/SampleWorld.h"

#include "src/Battle/Engine/Rate/PartRate.h"
#include "src/Data/Model/Common/PlayerLevelModel.h"
#include "src/Data/ValueObject/Rank.h"
#include "src/Data/ValueObject/Yen.h"

#include <gtest/gtest.h>

namespace {

using Quarn::Domain::ValueObject::Rank;
using Quarn::Domain::ValueObject::Yen;
using Quarn::Model::Common::PlayerLevelModel;

// The frame id rises in steps with the rank. Ranks 0 and 1 have their own frames, 2 and 3 share
// frame 2, 4 to 6 share frame 3, the cases 7 and 10 give frame 4, and 11 and 99 give frame 5. The
// image id and both sprite names follow from the same number.
TEST(RankTest, FrameGradeAndFrameSpritesFollowTheRank) {
    struct Case {
        int rank;
        int frameId;
    };
    // A negative rank gives frame 2, not frame 0 as one might expect from the low end of the
    // scale.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2},  {-1, 2}, {-50, 2}, {4, 3},
                          {5, 3}, {6, 3}, {7, 4}, {10, 4}, {11, 5}, {99, 5}};
    for (const Case& c : cases) {
        const Rank rank(c.rank);
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(rank.Value(), c.rank);
        EXPECT_EQ(rank.FrameId(), c.frameId);
        EXPECT_EQ(rank.GetRankImageId(), c.frameId);
        EXPECT_EQ(rank.CharaFrame().Atlas, SpriteManager::Atlas::CharaFrame);
        // The names have a fixed zero before the id, which makes two digits because the ids here
        // run from 0 to 5.
        EXPECT_EQ(rank.CharaFrame().Name, "rank_frame_0" + std::to_string(c.frameId));
        EXPECT_EQ(rank.ItemFrame().Atlas, SpriteManager::Atlas::ItemFrame);
        EXPECT_EQ(rank.ItemFrame().Name, "common_itemframe_0" + std::to_string(c.frameId));
    }
}

// Equality looks at the type as well as the number. A rank of 4 and a price of 4 are unequal
// whichever of them is asked, and comparing with null answers false.
TEST(RankTest, EqualityIsByValueAndOnlyAmongRanks) {
    const Rank a(4);
    const Rank b(4);
    const Rank c(5);
    const Yen fourYen(4);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // The hash is the rank itself, so equal ranks have equal hashes.
    EXPECT_EQ(a.GetHashCode(), 4);
    EXPECT_FALSE(a.Equals(&c));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_FALSE(a.Equals(&fourYen));
    EXPECT_FALSE(fourYen.Equals(&a));
}

// Groups of three digits are counted from the right, so 980 has no comma and 1234567 has two. A
// price of 0 still shows its digit.
TEST(YenTest, PriceTextGroupsThousandsAndEqualityIsByPrice) {
    EXPECT_EQ(Yen(12000).PriceString(), "¥12,000");
    EXPECT_EQ(Yen(0).PriceString(), "¥0");
    EXPECT_EQ(Yen(1234567).PriceString(), "¥1,234,567");
    EXPECT_EQ(Yen(980).PriceString(), "¥980");

    // A type derived from Yen is a Yen of its price.
    class StorePrice final : public Yen {
    public:
        using Yen::Yen;
    };
    // The derived object is the argument and a plain Yen is asked, so the type test has to accept
    // subclasses and not just the exact type.
    const StorePrice derived(120);
    EXPECT_TRUE(Yen(120).Equals(&derived));
    EXPECT_FALSE(Yen(120).Equals(nullptr));
    EXPECT_EQ(Yen(120).GetHashCode(), 120);
}

class PlayerLevelModelTest : public SampleWorld::SampleWorldTest {};

// The experience of the levels reached so far, including the current one, is subtracted from the
// total, and the rest is divided by what the next level needs. At level 5 the part subtracted is 0
// + 100 + 240 + 420 + 640 = 1400. The result stays between 0 and 1 even when level and total do
// not fit together.
TEST_F(PlayerLevelModelTest, ProgressIsTheLevelsExperienceOverTheNextNeed) {
    // The sample curve: Exp of level 1 is 0, 2: 100, 3: 240, 4: 420, 5: 640, ... 30 is the top.
    struct Case {
        int level;
        int totalExp;
        float progress;
    };
    const Case cases[] = {
        {1, 50, 0.5f},            // 50 − 0 = 50 of level 2's 100
        {3, 400, 60.0f / 420.0f}, // 400 − (0 + 100 + 240) = 60 of level 4's 420
        {2, 400, 1.0f},           // 400 − 100 = 300 of 240: clamped to 1
        {5, 0, 0.0f},             // 0 − 1400 is below zero: clamped to 0
        {30, 200000, 0.0f},       // no level 31: nothing needed, 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const PlayerLevelModel model(c.level, c.totalExp);
        EXPECT_EQ(model.Level(), c.level);
        EXPECT_EQ(model.TotalExp(), c.totalExp);
        EXPECT_FLOAT_EQ(model.ExpProgress(), c.progress);
    }
}

// A percent is 100 parts, so 15 percent is 1500 parts and 0.15 normalized. The whole parts are
// rounded, but the other two views come from the value as given: 2.5 parts round to 2, yet the
// percent view is 0.025 and not 0.02.
TEST(PartRateTest, BuildsItsThreeViewsFromEitherUnit) {
    struct Case {
        PartRate::Part part;
        float value;
        int tenThousand;
        float hundred;
        float normalized;
    };
    const Case cases[] = {
        {PartRate::Part::Hundred, 15.0f, 1500, 15.0f, 0.15f},
        {PartRate::Part::TenThousand, 2.5f, 2, 0.025f, 0.00025f}, // half to even: 2
        {PartRate::Part::TenThousand, 3.5f, 4, 0.035f, 0.00035f}, // half to even: 4
        {PartRate::Part::TenThousand, 12.5f, 12, 0.125f, 0.00125f},
        {PartRate::Part::TenThousand, 13.5f, 14, 0.135f, 0.00135f},
        {PartRate::Part::TenThousand, 12345.6f, 12346, 123.456f, 1.23456f},
        {PartRate::Part::TenThousand, -2.5f, -2, -0.025f, -0.00025f},
        {static_cast<PartRate::Part>(7), 500.0f, 0, 0.0f, 0.0f}, // no such unit: all 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const PartRate rate(c.part, c.value);
        EXPECT_EQ(rate.TenThousand(), c.tenThousand);
        EXPECT_FLOAT_EQ(rate.Hundred(), c.hundred);
        EXPECT_FLOAT_EQ(rate.Normalized(), c.normalized);
    }
}

// Multiplying takes the product of the whole parts and divides by 10,000: 1500 × 12000 / 10000 =
// 1800, while 3 × 3333 = 9999 stays below one part and gives 0. For two factors of 2,000,000,000
// the quotient is 4 × 10^14, which is held at the largest 32-bit value, 2147483647. Results start
// from rounded parts, so 12.4 parts plus 0 shows 0.12 percent and not 0.124.
TEST(PartRateTest, ArithmeticWorksOnTheWholeParts) {
    const auto parts = [](float value) { return PartRate(PartRate::Part::TenThousand, value); };
    EXPECT_EQ(parts(12000).Sum(parts(13000)).TenThousand(), 25000);
    EXPECT_EQ(parts(1500).Multiply(parts(12000)).TenThousand(), 1800);
    EXPECT_EQ(parts(3).Multiply(parts(3333)).TenThousand(), 0);
    EXPECT_EQ(parts(-3).Multiply(parts(5000)).TenThousand(), -1); // truncated toward zero
    EXPECT_EQ(parts(10000).Multiply(parts(4321)).TenThousand(), 4321);
    EXPECT_EQ(parts(9999).Multiply(parts(1)).TenThousand(), 0);
    // Products past the 32-bit range are not cut to their low bits.
    EXPECT_EQ(parts(2000000000).Multiply(parts(2000000000)).TenThousand(), 2147483647);
    // A result's views are exact views of its whole parts.
    EXPECT_FLOAT_EQ(parts(12.4f).Sum(parts(0)).Hundred(), 0.12f);
    EXPECT_EQ(PartRate::Zero().TenThousand(), 0);
    EXPECT_EQ(PartRate::One().TenThousand(), 10000);
    EXPECT_FLOAT_EQ(PartRate::One().Normalized(), 1.0f);
}

// Parts are compared together with the percent view. 150 parts and 1.5 percent agree in both,
// while 150.4 rounds to the same 150 parts but shows 1.504 percent. The hash uses what both share,
// so unequal rates can have equal hashes, which a hash allows.
TEST(PartRateTest, EqualityNeedsTheSamePartsAndTheSamePercentView) {
    const PartRate fromParts(PartRate::Part::TenThousand, 150.0f);
    const PartRate fromPercent(PartRate::Part::Hundred, 1.5f);
    const PartRate unrounded(PartRate::Part::TenThousand, 150.4f);
    EXPECT_TRUE(fromParts.Equals(&fromPercent));
    EXPECT_FALSE(fromParts.Equals(&unrounded));
    EXPECT_EQ(fromParts.GetHashCode(), unrounded.GetHashCode());
    EXPECT_FALSE(fromParts.Equals(nullptr));
    // The rank holds the same number, 150, so the type alone decides here.
    const Rank rank(150);
    EXPECT_FALSE(fromParts.Equals(&rank));
}

} // namespace
