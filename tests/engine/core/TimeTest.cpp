/*
 * Sets a manual clock and checks the times and deltas the engine derives from it. A frame's
 * unscaled delta is the clock's advance since the last frame; game time clamps that first and then
 * multiplies it by the time scale. The last two tests use no fixture, because one needs just a
 * clock and the other must begin without a runtime.
 */
#include "CoreTestSupport.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/rx/FrameClock.h"

#include <cmath>
#include <limits>

using namespace Engine;

namespace {

class Clocked : public CoreTest::RuntimeTest {};

TEST_F(Clocked, FrameDeltasFollowTheClockScaleAndClamp) {
    EXPECT_EQ(Time::FrameCount(), 0);
    struct Frame {
        double step;
        float scale;
        float delta;
        float unscaled;
    };
    // The clamp comes before the scale: a step of 1.0 is cut to 1/3, then halved by the scale 0.5
    // to 1/6. Over the six frames game time adds up to 0.8 and unscaled time to 2.45.
    const std::vector<Frame> frames = {
        {0.1, 1.0f, 0.1f, 0.1f},        {0.1, 2.0f, 0.2f, 0.1f},
        {0.0, 1.0f, 0.0f, 0.0f},        {1.0, 1.0f, 1.0f / 3.0f, 1.0f}, // a stall is clamped in game time only
        {1.0, 0.5f, 1.0f / 6.0f, 1.0f}, {0.25, 0.0f, 0.0f, 0.25f},      // paused
    };
    double scaled = 0.0;
    double unscaled = 0.0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Set before the step, since a frame uses the scale it finds when it begins.
        Time::SetTimeScale(frames[i].scale);
        Step(frames[i].step);
        scaled += frames[i].delta;
        unscaled += frames[i].unscaled;
        EXPECT_FLOAT_EQ(Time::DeltaTime(), frames[i].delta) << "frame " << i;
        EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), frames[i].unscaled) << "frame " << i;
        EXPECT_NEAR(Time::GetTime(), scaled, 1e-6) << "frame " << i;
        EXPECT_NEAR(Time::UnscaledTime(), unscaled, 1e-6) << "frame " << i;
        EXPECT_EQ(Time::FrameCount(), static_cast<std::int64_t>(i + 1));
    }
    // The stream clock gets the same deltas.
    EXPECT_FLOAT_EQ(Rx::FrameClock::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Rx::FrameClock::UnscaledDeltaTime(), 0.25f);
}

TEST_F(Clocked, RealTimeIsReadAtTheCallAndTheClampCanChange) {
    // Only the clock moves here; real time follows without a frame.
    m_clock->Advance(2.5);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 2.5);
    EXPECT_EQ(Time::FrameCount(), 0);
    // With the starting limit of 1/3 the 2.5 seconds would be cut; 5 lets them through whole.
    Time::SetMaximumDeltaTime(5.0f);
    m_runtime->Tick();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 2.5f);
    EXPECT_FLOAT_EQ(Time::MaximumDeltaTime(), 5.0f);
}

TEST_F(Clocked, RejectsScalesThatMakeNoSense) {
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW(Time::SetTimeScale(bad), ArgumentOutOfRangeException) << bad;
    }
    EXPECT_THROW(Time::SetMaximumDeltaTime(0.0f), ArgumentOutOfRangeException);
    // The refused values left the scale at 1.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST(ManualClock, NeverGoesBack) {
    ManualClock clock(10.0);
    clock.Advance(-1.0);
    clock.Set(5.0);
    // Both attempts to go back were ignored without an exception.
    EXPECT_DOUBLE_EQ(clock.Now(), 10.0);
    clock.Set(12.0);
    clock.Advance(0.5);
    EXPECT_DOUBLE_EQ(clock.Now(), 12.5);
}

TEST(Runtime, OnlyOneIsLiveAndTimeReadsZeroWithoutOne) {
    EXPECT_EQ(Runtime::TryCurrent(), nullptr);
    EXPECT_THROW(Runtime::Current(), InvalidOperationException);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    ManualClock clock;
    Runtime runtime(clock);
    EXPECT_EQ(&Runtime::Current(), &runtime);
    EXPECT_THROW(Runtime second(clock), InvalidOperationException);
    // The failed construction must not displace the live runtime.
    EXPECT_EQ(&Runtime::Current(), &runtime);
}

} // namespace
