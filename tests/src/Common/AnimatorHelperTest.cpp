/*
 * Checks the helper that plays an animator state by name and reports its end through stopped
 * callbacks, and also spot-checks the colour palette. A fixture builds a controller with looping,
 * non-looping and clipless states and steps a manual clock, so the ends fall on predictable
 * frames. The rule under test is that a play which finishes, is stopped or cannot start calls back
 * once, while one replaced by a new play does not call back.
 */
#include "src/Common/AnimatorHelper.h"
#include "src/Common/CustomColor.h"

#include "tests/support/LogCapture.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Quarn::Common::AnimatorHelper;

class AnimatorHelperTest : public ::testing::Test {
protected:
    AnimatorHelperTest() : m_runtime(m_clock) {
        auto controller = std::make_shared<Engine::AnimatorController>();
        // The states cover the ways a play can go: Open ends by itself after 0.5 s, Loop has to be
        // stopped, and Empty exists but has no clip.
        controller->AddState("Idle", std::make_shared<Engine::AnimationClip>("Idle", 1.0f, true))
            .AddState("Open", std::make_shared<Engine::AnimationClip>("Open", 0.5f, false))
            .AddState("Loop", std::make_shared<Engine::AnimationClip>("Loop", 0.5f, true))
            .AddState("Empty")
            .SetDefaultState("Idle");
        auto object = Engine::GameObject::Create("Helper");
        m_animator = object->AddComponent<Engine::Animator>();
        m_animator->SetRuntimeAnimatorController(controller);
        m_helper = object->AddComponent<AnimatorHelper>();
        m_helper->SetAnimator(m_animator);
        // This callback adds 1 and a test may add another worth 10, so the total shows which ran
        // and how often.
        m_helper->InitializeStoppedEvent([this] { ++m_stopped; });
    }

    // Advances the clock before each tick, so every tick sees exactly one sixtieth of a second.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_clock.Advance(1.0 / 60.0);
            m_runtime.Tick();
        }
    }

    TestSupport::LogCapture m_log;
    // The clock must outlive the runtime that reads it, so it is declared first.
    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
    Engine::Handle<Engine::Animator> m_animator;
    Engine::Handle<AnimatorHelper> m_helper;
    int m_stopped = 0;
};

TEST_F(AnimatorHelperTest, ANonLoopingStateStopsOnceItsTimePassesTheEnd) {
    m_helper->AddStoppedEvent([this] { m_stopped += 10; });
    m_helper->Play("Open");
    EXPECT_TRUE(m_helper->IsPlaying());
    EXPECT_TRUE(m_animator->enabled());
    EXPECT_EQ(m_animator->GetCurrentAnimatorStateInfo(0).name, "Open");
    Frames(29); // 0.483 s of 0.5 s
    EXPECT_TRUE(m_helper->IsPlaying());
    EXPECT_EQ(m_stopped, 0);
    // Together 32 frames, or 0.533 s, which is past the clip's end at 0.5 s.
    Frames(3);
    EXPECT_FALSE(m_helper->IsPlaying());
    EXPECT_FALSE(m_animator->enabled());
    EXPECT_EQ(m_stopped, 11); // both callbacks, in order, once
    // Neither further frames nor an explicit Stop may report the finished play a second time.
    Frames(60);
    m_helper->Stop();
    EXPECT_EQ(m_stopped, 11);
}

TEST_F(AnimatorHelperTest, ALoopingStatePlaysUntilStopAndStopsOnce) {
    m_helper->Play("Loop");
    // 240 frames are 4 s, eight laps of the clip, and no lap boundary counts as a stop.
    Frames(240);
    EXPECT_TRUE(m_helper->IsPlaying());
    EXPECT_EQ(m_stopped, 0);
    m_helper->Stop();
    m_helper->Stop();
    EXPECT_FALSE(m_helper->IsPlaying());
    EXPECT_EQ(m_stopped, 1);
}

TEST_F(AnimatorHelperTest, AMissingStateOrClipIsAnErrorFollowedByTheStoppedCallbacksOnce) {
    struct Case {
        const char* state;
        std::string_view error;
    };
    for (const Case& c :
         {Case{"Nowhere", AnimatorHelper::MissingStateError}, Case{"Empty", AnimatorHelper::MissingClipError}}) {
        SCOPED_TRACE(c.state);
        // Both cases share one helper, so the count starts again for each.
        m_stopped = 0;
        m_helper->Play(c.state);
        EXPECT_FALSE(m_helper->IsPlaying());
        // The failure is reported inside Play itself, before any frame has run.
        EXPECT_EQ(m_stopped, 1);
        EXPECT_TRUE(m_log.Contains(Engine::LogType::Error, std::string(c.error) + c.state));
        Frames(5);
        EXPECT_EQ(m_stopped, 1);
    }
}

TEST_F(AnimatorHelperTest, PlayingAgainRestartsWithoutTheInterruptedPlaysCallbacks) {
    m_helper->Play("Open");
    Frames(20);
    m_helper->Play("Open");
    Frames(20); // 40 frames since the first play, 20 since the second
    // 40 frames would be 0.667 s and past the end, so still playing proves that the time
    // restarted. Twelve more make 32 since the second play, 0.533 s.
    EXPECT_TRUE(m_helper->IsPlaying());
    EXPECT_EQ(m_stopped, 0);
    Frames(12);
    EXPECT_FALSE(m_helper->IsPlaying());
    EXPECT_EQ(m_stopped, 1);
}

TEST(CustomColorTest, ThePaletteIsOpaqueAndTheCopiesMatchTheirSources) {
    using Quarn::Common::CustomColor;
    // Palette channels are bytes divided by 255, hence the approximate comparison; copied colours
    // are compared exactly.
    EXPECT_FLOAT_EQ(CustomColor::Gray.r, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(CustomColor::Pink.b, 105.0f / 255.0f);
    EXPECT_FLOAT_EQ(CustomColor::Pink.a, 1.0f);
    EXPECT_EQ(CustomColor::ModalTitleOutLine.g, CustomColor::DarkBlue.g);
    EXPECT_EQ(CustomColor::CellEmphasis.r, CustomColor::SenarList[7].r);
    EXPECT_FLOAT_EQ(CustomColor::SenarList[0].g, 241.0f / 255.0f);
}

} // namespace
