/*
 * Pins down the arithmetic of the integer, angle and curve helpers, then runs the curve as a
 * coroutine that moves an object. The plain functions are checked with tables of inputs and exact
 * or near results, including the values where rounding, clamping or refusal sets in. The coroutine
 * tests use the already checked curve functions as their reference: each manual frame advances the
 * elapsed time, and the object's world position must match the curve at that share of the
 * duration.
 */
#include "src/App/Utility/MathUtil.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/src/App/Time/ManualRuntime.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Engine::Vector2;
using Engine::Vector3;

// The value is converted to float, multiplied in float, rounded with ties to even, then limited to
// the 32-bit range. So 5 × 0.5 = 2.5 gives 2, while 7 × 0.5 = 3.5 gives 4. Doing the product in
// double would change some of these rows.
TEST(MathUtilTest, MultiplyRoundsTheSinglePrecisionProductHalfToEven) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t value;
        float factor;
        std::int32_t expected;
    };
    // Above 2^24 neighbouring floats are 2 apart, so 16777217 is a tie and goes to 16777216. Near
    // 123456789 they are 8 apart, and the nearest is 123456792. Max itself becomes 2147483648 as a
    // float, one past the range, and is brought back to Max.
    const Case cases[] = {
        {5, 0.5f, 2},
        {7, 0.5f, 4},
        {-5, 0.5f, -2},
        {-7, 0.5f, -4},
        {5, 1.5f, 8},
        {3, 1.5f, 4},
        {2, 1.25f, 2},
        {3, 1.25f, 4},
        {1, -2.5f, -2},
        {1, -3.5f, -4},
        {100, 0.1f, 10}, // 0.1f is a little above 0.1; the float product is 10
        {10, 1.05f, 10}, // the single-precision product is exactly 10.5: to even
        {0, 123.0f, 0},
        // Beyond 2^24 the integer loses its lowest bits on the way into single precision.
        {16777217, 1.0f, 16777216},
        {16777221, 1.0f, 16777220},
        {-16777217, 1.0f, -16777216},
        {123456789, 1.0f, 123456792},
        // Beyond the 32-bit range the result stays at its ends; NaN gives 0.
        {Max, 1.0f, Max},
        {Max, 2.0f, Max},
        {Min, 1.0f, Min},
        {Min, 2.0f, Min},
        {1, std::numeric_limits<float>::infinity(), Max},
        {1, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtil::Multiply(c.value, c.factor), c.expected) << c.value << " x " << c.factor;
    }
}

// Here the fraction is cut off rather than rounded: 5 × 1.5 = 7.5 gives 7, where Multiply gives 8.
// A factor whose text the method cannot handle logs an error and yields 0, so a result of 0 alone
// does not tell failure from a small product such as 3 × 0.1.
TEST(MathUtilTest, MultiplySlowWorksOnTheFactorsDecimalText) {
    struct Case {
        std::int32_t value;
        float factor;
        std::int32_t expected;
        const char* error; // the error logged, if any
    };
    // The digits of both operands count together: 12345 with 2.5 makes 5 + 2 = 7 and is computed,
    // while 123456 with 1.125 makes 10 and is refused.
    const Case cases[] = {
        {30, 0.1f, 3, nullptr},
        {3, 0.1f, 0, nullptr}, // 0.3 truncated
        {5, 1.5f, 7, nullptr},
        {-5, 1.5f, -7, nullptr},
        {12345, 2.5f, 30862, nullptr},
        {7, 3.0f, 21, nullptr},                                       // whole factor: plain product
        {2, 1e8f, 200000000, nullptr},                                // "1E+08": whole, no point
        {123456, 1.125f, 0, "int multiply では計算出来ない桁数です"}, // 6 + 4 digits
        {5, -1.5f, 0, "int multiply では計算出来ない値です"},
        {5, 0.00001f, 0, "int multiply では計算出来ない値です"}, // "1E-05"
        {1, 1.5e10f, 0, "int multiply では計算出来ません"},      // "1.5E+10" has no integer digits
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps an error logged by one row from being counted in the
        // next.
        TestSupport::LogCapture log;
        EXPECT_EQ(MathUtil::MultiplySlow(c.value, c.factor), c.expected) << c.value << " x " << c.factor;
        if (c.error) {
            EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.error)) << c.value << " x " << c.factor;
        } else {
            EXPECT_EQ(log.Count(Engine::LogType::Error), 0u) << c.value << " x " << c.factor;
        }
    }
}

// The angle runs counter-clockwise from the first vector to the second, so a quarter turn
// clockwise reads 270 and not -90. Lengths do not matter: (2, 2) points at 45 degrees and (-3, 3)
// at 135, which leaves 90.
TEST(MathUtilTest, AnglesAndDirections) {
    struct Case {
        Vector2 base;
        Vector2 move;
        float degrees;
    };
    const Case cases[] = {
        {{1, 0}, {0, 1}, 90.0f},   {{1, 0}, {0, -1}, 270.0f}, {{1, 0}, {1, 0}, 0.0f},
        {{1, 0}, {-1, 0}, 180.0f}, {{0, 1}, {1, 0}, 270.0f},  {{2, 2}, {-3, 3}, 90.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MathUtil::GetDegreeToVector(c.base, c.move), c.degrees, 1e-3f)
            << "(" << c.base.x << "," << c.base.y << ") to (" << c.move.x << "," << c.move.y << ")";
    }
    // A zero vector has no direction, and the result is NaN rather than 0, so callers cannot
    // detect it by comparing with a number.
    EXPECT_TRUE(std::isnan(MathUtil::GetDegreeToVector({0, 0}, {1, 0})));

    // Degrees start at the positive x axis and grow counter-clockwise. The tolerance is needed
    // because sine and cosine of these angles are not exact in float.
    const Vector2 up = MathUtil::GetNormalizedVectorToDegree(90.0f);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    const Vector2 left = MathUtil::GetNormalizedVectorToDegree(180.0f);
    EXPECT_NEAR(left.x, -1.0f, 1e-6f);
    EXPECT_NEAR(left.y, 0.0f, 1e-6f);
    EXPECT_NEAR(MathUtil::GetNormalizedVectorToDegree(33.0f).Magnitude(), 1.0f, 1e-6f);
}

// With three points the weights are (1-t)², 2(1-t)t and t². At t = 0.5 that is 0.5·(1, 2) +
// 0.25·(2, 0) = (1, 1). The rate is not clamped: at t = 2 the weights are 1, -4 and 4, giving (-4,
// -8) + (8, 0) = (4, -8).
TEST(MathUtilTest, BezierPointsMeetTheEndsAndExtrapolate) {
    const Vector2 a{0, 0}, b{1, 2}, c{2, 0}, d{3, 2};
    EXPECT_EQ(MathUtil::Bezier2D(a, b, c, 0.0f), a);
    EXPECT_EQ(MathUtil::Bezier2D(a, b, c, 1.0f), c);
    EXPECT_EQ(MathUtil::Bezier2D(a, b, c, 0.5f), (Vector2{1, 1}));
    EXPECT_EQ(MathUtil::Bezier2D(a, b, c, 2.0f), (Vector2{4, -8}));
    EXPECT_EQ(MathUtil::Bezier2D(a, b, c, d, 0.0f), a);
    EXPECT_EQ(MathUtil::Bezier2D(a, b, c, d, 1.0f), d);
    // The four-point weights at the middle are 1/8, 3/8, 3/8 and 1/8, so x is (0 + 3 + 6 + 3) / 8
    // = 1.5 and y is (0 + 6 + 0 + 2) / 8 = 1.
    EXPECT_EQ(MathUtil::Bezier2D(a, b, c, d, 0.5f), (Vector2{1.5f, 1.0f}));

    const Vector3 p{0, 0, 0}, q{0, 4, 2}, r{4, 0, 4}, s{8, 8, 8};
    EXPECT_EQ(MathUtil::Bezier3D(p, q, r, 0.0f), p);
    EXPECT_EQ(MathUtil::Bezier3D(p, q, r, 1.0f), r);
    EXPECT_EQ(MathUtil::Bezier3D(p, q, r, 0.5f), (Vector3{1, 2, 2}));
    EXPECT_EQ(MathUtil::Bezier3D(p, q, r, s, 1.0f), s);
    EXPECT_EQ(MathUtil::Bezier3D(p, q, r, s, 0.5f), (Vector3{2.5f, 2.5f, 3.25f}));
}

// Members are initialised in declaration order: the runtime comes before the objects made in it,
// and the parent before the mover that is attached to it.
class CurveRoutineTest : public ::testing::Test {
protected:
    class Runner : public Engine::Component {};

    AppTest::ManualRuntime runtime;
    Engine::Handle<Engine::GameObject> parent = Engine::GameObject::Create("Parent");
    Engine::Handle<Engine::GameObject> mover = Engine::GameObject::Create("Mover", parent->transform());
    Engine::Handle<Runner> runner = Engine::GameObject::Create("Runner")->AddComponent<Runner>();
};

// Quarter-second frames over a one-second curve: four points, the last the end itself.
TEST_F(CurveRoutineTest, MovesTheWorldPositionAlongTheCurveToTheEnd) {
    // With this offset a routine that wrote the local position would end up 100 too far along x.
    parent->GetTransform().SetLocalPosition({100, 0, 0});
    const Vector3 start{0, 0, 0}, end{4, 0, 0}, add2{0, 4, 0}, add3{0, -4, 0};
    // The routine runs up to its first wait inside StartCoroutine and uses the current frame's
    // duration, so a frame of 0.25 must exist beforehand. That is why the first point is at rate
    // 0.25 and not at the start.
    runtime.Step(0.25);
    const Engine::Coroutine quadratic =
        runner->StartCoroutine(MathUtil::RoutineBezier3D(mover->transform(), start, end, add2, 1.0f));
    EXPECT_EQ(mover->GetTransform().position(), MathUtil::Bezier3D(start, start + add2, end, 0.25f));

    for (float rate : {0.5f, 0.75f, 1.0f}) {
        runtime.Step(0.25);
        EXPECT_EQ(mover->GetTransform().position(), MathUtil::Bezier3D(start, start + add2, end, rate)) << rate;
    }
    EXPECT_EQ(mover->GetTransform().position(), end);
    // Reaching the end and finishing are separate: the routine still waits once after writing the
    // last point and completes in the following frame.
    EXPECT_FALSE(quadratic.IsDone());
    runtime.Step(0.25);
    EXPECT_TRUE(quadratic.IsDone());

    // A frame longer than the rest of the curve still ends exactly at the end.
    const Engine::Coroutine cubic =
        runner->StartCoroutine(MathUtil::RoutineBezier3D(mover->transform(), start, end, add2, add3, 0.3f));
    // Through the parent's offset the world position reads back within rounding.
    const Vector3 first = MathUtil::Bezier3D(start, start + add2, end + add3, end, 0.25f / 0.3f);
    EXPECT_NEAR(mover->GetTransform().position().x, first.x, 1e-4f);
    EXPECT_NEAR(mover->GetTransform().position().y, first.y, 1e-4f);
    // The elapsed time is now 0.5 of 0.3 seconds; the rate is held at 1, since the curve function
    // itself would run past the end.
    runtime.Step(0.25);
    EXPECT_EQ(mover->GetTransform().position(), end);
    runtime.Step(0.25);
    EXPECT_TRUE(cubic.IsDone());
}

TEST_F(CurveRoutineTest, ANonPositiveDurationEndsWithoutMoving) {
    mover->GetTransform().SetPosition({7, 8, 9});
    runtime.Step(0.25);
    for (float duration : {0.0f, -1.0f}) {
        const Engine::Coroutine routine = runner->StartCoroutine(
            MathUtil::RoutineBezier3D(mover->transform(), {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, duration));
        // The routine is done as soon as it is started, without a frame in between, and not even
        // the start point is written.
        EXPECT_TRUE(routine.IsDone()) << duration;
        EXPECT_EQ(mover->GetTransform().position(), (Vector3{7, 8, 9})) << duration;
    }
}

} // namespace
