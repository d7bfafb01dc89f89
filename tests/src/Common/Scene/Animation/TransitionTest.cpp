/*
 * Steps a transition overlay through in- and out-animations on a manual clock, checking that an
 * in-animation started before an out-animation ends keeps the overlay from being hidden.
 */
#include "src/Common/Scene/Animation/Transition.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

using Quarn::Common::Scene::Animation::Transition;

class TransitionTest : public ::testing::Test {
protected:
    TransitionTest() : m_runtime(m_clock) {
        m_overlay = Engine::GameObject::Create<Engine::RectTransform>("Transition");
        // The animator is set up before the component is added, so it is already in place when the
        // component wakes.
        Transition::SetUpAnimator(m_overlay);
        m_transition = m_overlay->AddComponent<Transition>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_clock.Advance(1.0 / 60.0);
            m_runtime.Tick();
        }
    }

    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
    Engine::Handle<Engine::GameObject> m_overlay;
    Engine::Handle<Transition> m_transition;
};

TEST_F(TransitionTest, OutHidesTheOverlayWhenItEndsUnlessAnInCameFirst) {
    EXPECT_FALSE(m_overlay->ActiveSelf()); // it hides itself when it wakes
    m_transition->In();
    Frames(30);
    EXPECT_TRUE(m_overlay->ActiveSelf()); // an in-animation leaves it shown
    m_transition->Out();
    Frames(12);
    m_transition->In(); // before the out-animation's end
    // A full second, twice the half second that suffices for an undisturbed out-animation below,
    // so a hide still pending from the interrupted one would show.
    Frames(60);
    EXPECT_TRUE(m_overlay->ActiveSelf());
    m_transition->Out();
    Frames(30);
    EXPECT_FALSE(m_overlay->ActiveSelf());
}

} // namespace
