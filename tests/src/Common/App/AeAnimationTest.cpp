/*
 * Checks the wrapper that plays a composition from start to end, and the behaviour that exposes it
 * on a game object. The fixture instantiates a real composition of 93 frames at 29.970001 frames a
 * second and hands it to the behaviour. Initialize hides and pauses it, Play shows it and runs it,
 * and the end applies the final pose and calls back. The wrapper's ended state is separate from
 * the component's own playing state, and Reset clears it.
 */
#include "src/Common/App/AeAnimation.h"
#include "src/Common/App/AeAnimationBehaviour.h"

#include "src/Common/Ae2Velde/CompositionTemplates.h"
#include "src/Common/Ae2Velde/QuarnBattleEndWin.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

class AeAnimationTest : public ::testing::Test {
protected:
    AeAnimationTest() : m_runtime(m_clock) {
        // The templates have to be registered before one can be found by its path below.
        Ae2Velde::CompositionTemplates::Register();
        auto owner = Engine::GameObject::Create<Engine::RectTransform>("BattleResult");
        m_behaviour = owner->AddComponent<App::AeAnimationBehaviour>();
        auto object =
            Engine::Instantiate(Engine::Templates::Find("Templates/Ae2Velde/QuarnBattleEndWin"), owner->transform());
        m_win = object->GetComponent<Ae2Velde::QuarnBattleEndWin>();
        m_behaviour->SetAnimation(Engine::Handle<AfterEffectsToVelde::AfterEffectsAnimation>(m_win));
    }

    void Frame() {
        m_clock.Advance(1.0 / 60.0);
        m_runtime.Tick();
    }
    // Steps until the behaviour reports its end, at most `cap` frames; the frames taken.
    int UntilEnded(int cap = 400) {
        int frames = 0;
        while (!m_behaviour->IsEnded() && frames < cap) {
            Frame();
            ++frames;
        }
        return frames;
    }

    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
    Engine::Handle<App::AeAnimationBehaviour> m_behaviour;
    Engine::Handle<Ae2Velde::QuarnBattleEndWin> m_win;
};

TEST_F(AeAnimationTest, InitializeHidesThePoseAndTheEndTimeComesWithTheFirstPlay) {
    EXPECT_EQ(m_behaviour->EndTime(), 0.0f);
    // Asking for the end before Initialize is an error, while the end time is merely 0.
    EXPECT_THROW(m_behaviour->IsEnded(), Engine::InvalidOperationException);
    // Lets the instantiated component wake and play by itself, so that Initialize has something to
    // pause and the end time is known.
    Frame();
    m_behaviour->Initialize();
    EXPECT_FALSE(m_behaviour->gameObject()->ActiveSelf());
    EXPECT_FALSE(m_win->gameObject()->ActiveSelf());
    EXPECT_FALSE(m_behaviour->IsEnded());
    // For the behaviour, playing means initialized and not yet ended. It is true here although the
    // component is paused, so the two must not be used for each other.
    EXPECT_TRUE(m_behaviour->IsPlaying());
    // The template's component played when it woke; Initialize paused it.
    EXPECT_FALSE(m_win->isPlaying());
    EXPECT_NEAR(m_behaviour->EndTime(), 93 / 29.970001, 1e-4);

    // A component that has never played has no end time yet.
    auto fresh = Engine::GameObject::Create("Fresh");
    // Deactivated before the component is added, so that it does not wake and start playing.
    fresh->SetActive(false);
    auto never = fresh->AddComponent<Ae2Velde::QuarnBattleEndWin>();
    App::AeAnimation wrapper{Engine::Handle<AfterEffectsToVelde::AfterEffectsAnimation>(never)};
    wrapper.Initialize();
    EXPECT_EQ(wrapper.EndTime(), 0.0f);
    // An empty handle is accepted and gives an end time of 0.
    App::AeAnimation missing{Engine::Handle<AfterEffectsToVelde::AfterEffectsAnimation>()};
    EXPECT_EQ(missing.EndTime(), 0.0f);
    wrapper.Play();
    EXPECT_NEAR(wrapper.EndTime(), 3.103, 1e-3);
}

TEST_F(AeAnimationTest, PlayingToTheEndAppliesTheEndPoseAndCallsBackOnce) {
    m_behaviour->Initialize();
    int ends = 0;
    m_behaviour->SetEndCallback([&] { ++ends; });
    m_behaviour->Play();
    EXPECT_TRUE(m_behaviour->gameObject()->ActiveSelf());
    EXPECT_TRUE(m_win->gameObject()->ActiveSelf());
    const int frames = UntilEnded();
    // 93 / 29.970001 s is 3.103 s, or about 186 frames; the margin covers rounding to whole ticks.
    EXPECT_NEAR(frames, 93 * 60 / 29.970001, 3);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(m_behaviour->IsPlaying());
    // The end pose: children shown but disabled, the texts at their ends.
    auto line = m_win->GetNestedLayer("quarn_battle_effect_line");
    EXPECT_TRUE(line->gameObject()->ActiveSelf());
    EXPECT_FALSE(line->enabled());
    auto text = m_win->GetImageLayer("battle_parts_text_6");
    EXPECT_TRUE(text->enabled());
    EXPECT_EQ(text->rectTransform()->anchoredPosition(), (Engine::Vector2{975.0f, -237.0f}));
    // Half a second more, to show that a finished animation does not call back again.
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_EQ(ends, 1);
}

TEST_F(AeAnimationTest, ForceEndEndsAtOnceAndThePlayerDoesNotEndAgain) {
    m_behaviour->Initialize();
    int ends = 0;
    m_behaviour->SetEndCallback([&] { ++ends; });
    m_behaviour->Play();
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    // After 20 frames the composition is only about a tenth through, so the pose checked below
    // comes from ForceEnd and not from playing.
    m_behaviour->aeAnimation()->ForceEnd();
    EXPECT_TRUE(m_behaviour->IsEnded());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(m_win->isPlaying());
    EXPECT_EQ(m_win->GetImageLayer("battle_parts_text_8")->rectTransform()->anchoredPosition(),
              (Engine::Vector2{939.0f, -237.0f}));
    // 300 frames go well past the natural end at about 186, where a player left running would have
    // called back again.
    for (int i = 0; i < 300; ++i) {
        Frame();
    }
    EXPECT_EQ(ends, 1);
}

TEST_F(AeAnimationTest, ASecondPlayWithoutResetStaysEndedAndCallsBackAgain) {
    m_behaviour->Initialize();
    int ends = 0;
    m_behaviour->SetEndCallback([&] { ++ends; });
    m_behaviour->Play();
    UntilEnded();
    ASSERT_EQ(ends, 1);
    m_behaviour->Play();
    // The component did start over, although the wrapper still counts as ended.
    EXPECT_LT(m_win->currentFrame(), 1.0f);
    bool endedThroughout = true;
    // Waits for the second callback and not for IsEnded, which is true from the start here and
    // would end the wait at once.
    for (int i = 0; i < 400 && ends < 2; ++i) {
        Frame();
        endedThroughout = endedThroughout && m_behaviour->IsEnded();
    }
    EXPECT_TRUE(endedThroughout);
    EXPECT_EQ(ends, 2);

    m_behaviour->Reset();
    EXPECT_FALSE(m_behaviour->IsEnded());
    EXPECT_FALSE(m_behaviour->gameObject()->ActiveSelf());
}

} // namespace

namespace {

TEST_F(AeAnimationTest, AWrapperThatIsGoneIsNotCalledAtTheEnd) {
    // Declared outside the block, so the callback would still have a valid variable to write to if
    // it were called.
    bool ended = false;
    {
        App::AeAnimation wrapper{Engine::Handle<AfterEffectsToVelde::AfterEffectsAnimation>(m_win)};
        wrapper.SetEndCallback([&] { ended = true; });
        wrapper.Initialize();
        wrapper.Play();
    }
    // The wrapper is destroyed by now, so the component's own state tells when the end has passed.
    for (int i = 0; i < 400 && m_win->isPlaying(); ++i) {
        Frame();
    }
    EXPECT_FALSE(m_win->isPlaying());
    EXPECT_FALSE(ended);
}

} // namespace
