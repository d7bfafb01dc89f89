#include "src/App/Time/WaitGameTimeObject.h"
#include "engine/core/Time.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "tests/src/App/Time/ManualRuntime.h"

#include <gtest/gtest.h>

namespace {

class WaitGameTimeObjectTest : public ::testing::Test {
protected:
    ~WaitGameTimeObjectTest() override { SetSpeed(1.0f, false); }

    static void SetSpeed(float speed, bool slowMode) {
        BattleDataController::Instance().SetGameSpeed(speed);
        BattleDataController::Instance().slowMode = slowMode;
    }

    // Frames of `frame` seconds, asking once each, until the wait answers done.
    int FramesUntilDone(WaitGameTimeObject& wait, double frame, int limit = 1000) {
        for (int frames = 1; frames <= limit; ++frames) {
            runtime.Step(frame);
            if (wait.checkWaitTime()) return frames;
        }
        return -1;
    }

    AppTest::ManualRuntime runtime;
};

// 1/8 s frames keep the sums exact: 3 s at speed 1 is reached after 24 frames and
// passed (strictly) after 25.
TEST_F(WaitGameTimeObjectTest, FollowsTheBattleGameSpeed) {
    struct Case {
        float gameSpeed;
        bool slowMode;
        int frames;
    };
    const Case cases[] = {
        {1.0f, false, 25},
        {2.0f, false, 13}, // fast mode: about 1.5 s of frames
        {2.0f, true, 241}, // slow motion wins over fast mode: 0.1
    };
    for (const Case& c : cases) {
        SetSpeed(c.gameSpeed, c.slowMode);
        EXPECT_FLOAT_EQ(BattleDataController::Instance().GameSpeed(), c.slowMode ? 0.1f : c.gameSpeed);
        WaitGameTimeObject wait;
        wait.startTime(3.0f);
        const int frames = FramesUntilDone(wait, 0.125);
        if (c.slowMode) {
            // 0.0125 per frame is not exact in binary; the sum lands within a frame.
            EXPECT_NEAR(frames, c.frames, 1) << c.gameSpeed;
        } else {
            EXPECT_EQ(frames, c.frames) << c.gameSpeed;
        }
    }
}

TEST_F(WaitGameTimeObjectTest, AdvancesOnlyWhenAskedOncePerQuestion) {
    WaitGameTimeObject wait;
    wait.startTime(1.0f);
    runtime.Steps(4, 0.125); // not asked: no progress
    EXPECT_FLOAT_EQ(wait.getWaitTime(), 1.0f);

    runtime.Step(0.125);
    EXPECT_FLOAT_EQ(wait.progress(), 0.125f);
    EXPECT_FLOAT_EQ(wait.progress(), 0.25f); // a second question in the same frame advances again
    EXPECT_FLOAT_EQ(wait.getWaitTime(), 0.75f);
    EXPECT_FLOAT_EQ(wait.getWaitTime(), 0.75f);

    wait.reset();
    EXPECT_FLOAT_EQ(wait.getWaitTime(), 1.0f);
}

TEST_F(WaitGameTimeObjectTest, EndImmediatelyNeedsAFrameTimeToAnswerDone) {
    WaitGameTimeObject wait;
    wait.startTime(3.0f);
    runtime.Step(0.125);
    wait.endImmediately();
    EXPECT_FLOAT_EQ(wait.getWaitTime(), 0.0f);
    EXPECT_TRUE(wait.checkWaitTime());

    // With the game paused the frame time is zero: elapsed equals waiting, not more.
    wait.endImmediately();
    Engine::Time::SetTimeScale(0.0f);
    runtime.Step(0.125);
    EXPECT_FALSE(wait.checkWaitTime());
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(WaitGameTimeObjectTest, StartTimeRestarts) {
    WaitGameTimeObject wait;
    wait.startTime(0.1f);
    runtime.Step(0.125);
    EXPECT_TRUE(wait.checkWaitTime());
    wait.startTime(0.5f);
    EXPECT_FLOAT_EQ(wait.getWaitTime(), 0.5f);
}

} // namespace
