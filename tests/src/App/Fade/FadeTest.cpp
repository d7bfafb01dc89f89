/*
 * Steps fades and the overlay's zoom transition frame by frame at 60 frames per second on a manual
 * clock. The fixture registers the templates, instantiates them and lets one frame pass before a
 * test starts. Fades are followed through the cover material's cutoff, which is 1 when bare and -1
 * when covered, and through the switches of cover and camera. Callbacks increase counters, so an
 * end that is lost, repeated or replaced shows as a wrong number.
 */
#include "src/App/Fade/FadeCamera.h"
#include "src/App/Fade/FadeManager.h"
#include "src/App/Fade/FrontCamera.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Material.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The runtime is built on the clock, so m_clock is declared first and destroyed last.
class FadeTest : public ::testing::Test {
protected:
    FadeTest() : m_runtime(m_clock) {
        FrontCamera::RegisterTemplate();
        FadeCamera::RegisterTemplate();
        FadeManager::RegisterTemplate();
        Engine::Instantiate(Engine::Templates::Find(FrontCamera::TemplatePath));
        Engine::Instantiate(Engine::Templates::Find(FadeCamera::TemplatePath));
        Engine::Instantiate(Engine::Templates::Find(FadeManager::TemplatePath));
        m_fade = FadeCamera::Instance();
        Frame();
    }

    void Frame() {
        m_clock.Advance(1.0 / 60.0);
        m_runtime.Tick();
    }
    float Cutoff() { return m_fade->CoverMaterial()->GetFloat(FadeCamera::cutoff); }
    // The cover is looked up by name below the fade camera, so renaming that object breaks this
    // helper.
    bool CoverShown() { return m_fade->transform()->Find("Cover")->gameObject()->ActiveSelf(); }
    bool CameraOn() { return m_fade->GetComponent<Engine::Camera>()->enabled(); }

    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
    Engine::Handle<FadeCamera> m_fade;
};

TEST_F(FadeTest, AFadeOutDrivesTheCutoffFromOneDownToMinusOneAndKeepsTheCoverOn) {
    ASSERT_TRUE(m_fade && m_fade->CoverMaterial());
    EXPECT_EQ(m_fade->CoverMaterial()->shaderName(), FadeCamera::ShaderName);
    EXPECT_FALSE(CoverShown());
    int done = 0;
    m_fade->FadeOut(0.5f, [&] { ++done; });
    EXPECT_TRUE(CoverShown());
    EXPECT_TRUE(m_fade->fading());
    std::vector<float> values;
    // A fade of 0.5 s takes 30 frames; the ten or so that remain show that the cutoff then stands
    // still.
    for (int i = 0; i < 40; ++i) {
        Frame();
        values.push_back(Cutoff());
    }
    // One frame is 1/30 of the fade, and the range from 1 to -1 is 2 long, so the first value is 1
    // - 2/30, about 0.933.
    EXPECT_NEAR(values.front(), 1.0f - 2.0f / 30.0f, 1e-3f);
    for (std::size_t i = 1; i < 30; ++i) EXPECT_LT(values[i], values[i - 1]) << i;
    // The frame that ends it (at 0.5 s, or the one after) writes at or just
    // past −1; nothing is written after it.
    EXPECT_LE(values[30], -1.0f + 1e-4f);
    // One frame too many adds 2/30 at most, which gives about -1.067.
    EXPECT_GT(values[30], -1.1f);
    EXPECT_EQ(values.back(), values[30]);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(m_fade->fading());
    EXPECT_FALSE(m_fade->enabled());
    EXPECT_TRUE(CoverShown());
    EXPECT_TRUE(CameraOn());

    m_fade->FadeIn(0.25f, [&] { ++done; });
    Frame();
    // 0.25 s is 15 frames, so one frame adds 2/15 and gives about -0.867. It counts from -1
    // itself, even if the fade-out went slightly past it.
    EXPECT_NEAR(Cutoff(), -1.0f + 2.0f / 15.0f, 1e-3f);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_GT(Cutoff(), 0.99f);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(CoverShown());
    EXPECT_FALSE(CameraOn());
}

// A fade of no length is at its end at once: the cover ends covered or bare,
// "_Cutoff" at the end of its range, never the NaN of a division by zero.
TEST_F(FadeTest, AFadeOfNoLengthEndsAtOnce) {
    int done = 0;
    m_fade->FadeOut(0.0f, [&] { ++done; });
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(Cutoff(), -1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(CoverShown());
    m_fade->FadeIn(0.0f, [&] { ++done; });
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(Cutoff(), 1.0f);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(CoverShown());
}

TEST_F(FadeTest, ASecondFadeReplacesTheFirstWhoseCallbackNeverRuns) {
    int first = 0;
    int second = 0;
    m_fade->FadeOut(0.5f, [&] { ++first; });
    // Ten of the first fade's 30 frames pass before it is replaced. Another 40 go beyond its
    // planned end, but not beyond the 60 frames that the second fade needs.
    for (int i = 0; i < 10; ++i) Frame();
    m_fade->FadeIn(1.0f, [&] { ++second; });
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_TRUE(m_fade->fading()); // the first fade's end has passed
    EXPECT_EQ(first, 0);
    // Now 70 frames into the second fade, ten more than it needs.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(CoverShown());
}

TEST_F(FadeTest, ALaterCopyDestroysItselfAndTheFirstInstancesStay) {
    const auto manager = FadeManager::Instance();
    const auto front = FrontCamera::Instance();
    Engine::Instantiate(Engine::Templates::Find(FadeCamera::TemplatePath));
    Engine::Instantiate(Engine::Templates::Find(FadeManager::TemplatePath));
    Engine::Instantiate(Engine::Templates::Find(FrontCamera::TemplatePath));
    // The copies get a frame to remove themselves before the instances are counted.
    Frame();
    EXPECT_EQ(FadeCamera::Instance(), m_fade);
    EXPECT_EQ(FadeManager::Instance(), manager);
    EXPECT_EQ(FrontCamera::Instance(), front);
    EXPECT_EQ(Engine::Object::FindObjectsOfType<FadeCamera>().size(), 1u);
    EXPECT_EQ(Engine::Object::FindObjectsOfType<FadeManager>().size(), 1u);
    // The overlay's canvas draws through the front camera.
    EXPECT_EQ(manager->GetCanvas()->worldCamera(), front->Camera());
    EXPECT_EQ(manager->GetCanvas()->sortingOrder(), FadeManager::SortingOrder);
}

TEST_F(FadeTest, ZoomInCoversAndZoomOutUncoversThenHidesTheOverlay) {
    const auto manager = FadeManager::Instance();
    const auto overlay = manager->transition()->gameObject();
    EXPECT_FALSE(overlay->ActiveSelf());
    manager->ZoomIn();
    EXPECT_TRUE(overlay->ActiveSelf());
    for (int i = 0; i < 30; ++i) Frame(); // 0.5 s, the transition's wait
    EXPECT_FLOAT_EQ(overlay->GetComponent<Engine::CanvasGroup>()->alpha(), 1.0f);
    manager->ZoomOut();
    // Ten frames, about 0.17 s, catch the transition midway, with the overlay still active but
    // already partly transparent. Twenty more bring it to its end.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_LT(overlay->GetComponent<Engine::CanvasGroup>()->alpha(), 1.0f);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FALSE(overlay->ActiveSelf());
}

} // namespace
