/*
 * Steps a particle system through fixed frames and checks how many particles live, when it counts
 * as emitting or playing, and what geometry and pixels result. The fixture builds one object with
 * one system. The tests then set its modules, call Play, advance time with Frame or Frames and
 * read the state back. The expected numbers rest on a default step of 1/16 s, so 16 frames make
 * one second. Settings carry over within a test, so later phases depend on what earlier ones left
 * behind.
 */
#include "AnimFixture.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/base/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace AnimTest {
namespace {

using Engine::Handle;
using Engine::ParticleSystem;
using Engine::Vector3;

class ParticleSystemTest : public AnimFixture {
protected:
    ParticleSystemTest() {
        object = Engine::GameObject::Create("Sparks");
        particles = object->AddComponent<ParticleSystem>();
    }

    // Initialised before the constructor body runs, so the fixed seed is in place before the
    // component exists and randomly drawn lifetimes repeat from run to run.
    Engine::Random::ScopedShared seeded{20261227u};
    Handle<Engine::GameObject> object;
    Handle<ParticleSystem> particles;
};

// One row of the table. low equals high where the count is exact, and they differ where lifetimes
// are drawn from a range. A single number is accepted as a lifetime as well as a {min, max} pair.
struct AliveCase {
    float rate;
    Engine::ParticleRange lifetime;
    int frames;
    std::size_t low; // particles alive after `frames` frames of emission
    std::size_t high;
};

// At 1/16 s a frame, 8 frames are 0.5 s, so 20 a second gives 10 with none dead yet. 48 frames are
// 3 s, past the lifetime, so births balance deaths at 20 × 1 = 20 and 8 × 0.5 = 4. The ranged row
// expects about 40 × 1 = 40 and allows 8 either way.
TEST_F(ParticleSystemTest, TheNumberAliveFollowsRateTimesLifetime) {
    const std::vector<AliveCase> cases = {
        {20.0f, 1.0f, 8, 10, 10},  // half a lifetime: rate × 0.5 s
        {20.0f, 1.0f, 48, 20, 20}, // steady: rate × lifetime
        {8.0f, 0.5f, 48, 4, 4},
        {40.0f, {0.5f, 1.5f}, 64, 32, 48}, // lifetimes drawn around 1 s
    };
    for (const AliveCase& c : cases) {
        SCOPED_TRACE(c.rate);
        // The rows share one system, so particles left from the previous row must go or they would
        // be counted in this one.
        particles->Stop(Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        particles->main().startLifetime = c.lifetime;
        particles->emission().rateOverTime = c.rate;
        particles->Play();
        Frames(c.frames);
        EXPECT_GE(particles->particleCount(), c.low);
        EXPECT_LE(particles->particleCount(), c.high);
    }
}

TEST_F(ParticleSystemTest, ARoundWhoseEndFrameTimesDoNotAddUpExactlyStillEnds) {
    // Sixtieths of a second step a 0.1 s round to a float a hair short of its
    // end, with a remainder below the float step there.
    particles->main().duration = 0.1f;
    particles->main().loop = false;
    particles->main().startLifetime = 0.1f;
    particles->emission().rateOverTime = 0.0f;
    particles->emission().bursts = {{0.0f, 5}};
    particles->Play();
    // Half a second, five times the round, which leaves ample time for the burst's 0.1 s particles
    // to die as well.
    Frames(30, 1.0 / 60.0);
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_EQ(0u, particles->particleCount());
}

TEST_F(ParticleSystemTest, AfterStopTheLivingParticlesFinishAndPlayingEndsWithTheLast) {
    particles->main().startLifetime = 1.0f;
    // 16 a second at 16 frames a second is one birth a frame, so the ages of the living are one
    // frame apart and they later die one by one.
    particles->emission().rateOverTime = 16.0f;
    EXPECT_FALSE(particles->isPlaying());
    particles->Play();
    Frames(32);
    EXPECT_EQ(particles->particleCount(), 16u);
    // Without an argument, Stop ends emission but keeps the living particles, so isPlaying
    // outlasts isEmitting.
    particles->Stop();
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_TRUE(particles->isPlaying());
    std::size_t before = particles->particleCount();
    for (int frame = 0; frame < 15; ++frame) {
        Frame();
        EXPECT_EQ(particles->particleCount(), before - 1); // one dies a frame, none is born
        EXPECT_TRUE(particles->isPlaying());
        before = particles->particleCount();
    }
    Frame(); // the last one, born in the frame before Stop, dies
    EXPECT_EQ(particles->particleCount(), 0u);
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_TRUE(particles->isStopped());
}

TEST_F(ParticleSystemTest, BurstsDurationLoopingPauseEmissionAndClear) {
    particles->main().duration = 0.5f;
    particles->main().loop = false;
    // Longer than the whole test, so the count changes only through bursts and Clear.
    particles->main().startLifetime = 10.0f;
    particles->emission().rateOverTime = 0.0f;
    particles->emission().bursts = {{0.0f, 5}, {0.25f, 3}};
    particles->Play();
    Frame();
    EXPECT_EQ(particles->particleCount(), 5u);
    // Five frames in, at 0.3125 s, the burst at 0.25 s has fired: 5 + 3 = 8.
    Frames(4);
    EXPECT_EQ(particles->particleCount(), 8u);
    Frames(4); // the round ends: no more emission
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_TRUE(particles->isPlaying());
    Frames(8);
    EXPECT_EQ(particles->particleCount(), 8u);

    // Looping, every round bursts again.
    particles->Clear();
    particles->main().loop = true;
    particles->Play();
    // 16 frames are 1 s, or two rounds of 0.5 s with 8 particles each. The third round's opening
    // burst is not yet due at exactly 1 s, or the count would be 21.
    Frames(16); // two rounds
    EXPECT_EQ(particles->particleCount(), 16u);

    particles->Pause();
    EXPECT_FALSE(particles->isPlaying());
    // Had time gone on, these frames would have added two more rounds of bursts.
    Frames(16);
    EXPECT_EQ(particles->particleCount(), 16u);
    particles->Play(); // goes on
    // Disabling the module suppresses bursts too, yet the system still reports itself as emitting.
    particles->emission().enabled = false;
    Frames(16);
    EXPECT_EQ(particles->particleCount(), 16u);
    EXPECT_TRUE(particles->isEmitting());
    particles->Clear();
    EXPECT_EQ(particles->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, MovesFallsAndIsDrawnAsCameraFacingQuadsInItsSpace) {
    auto cameraObject = Engine::GameObject::Create("Camera");
    cameraObject->transform()->SetLocalPosition({0, 0, -10});
    auto camera = cameraObject->AddComponent<Engine::Camera>();

    particles->main().startLifetime = 10.0f;
    particles->main().startSpeed = 0.0f;
    particles->main().startSize = 2.0f;
    particles->main().startColor = Engine::Color{1, 0, 0, 1};
    particles->main().gravityModifier = 1.0f;
    particles->emission().rateOverTime = 0.0f;
    particles->emission().bursts = {{0.0f, 1}};
    particles->colorOverLifetime().enabled = true;
    particles->colorOverLifetime().color = {{0.0f, Engine::Color::white()}, {1.0f, Engine::Color{1, 1, 1, 0}}};
    particles->sizeOverLifetime().enabled = true;
    particles->sizeOverLifetime().size = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    particles->Play();
    // The particle is born in this frame without ageing or gaining speed, so the 16 frames that
    // follow give exactly 1 s of age and a velocity of -9.81.
    Frame();
    ASSERT_EQ(particles->particleCount(), 1u);
    Frames(16); // one second of falling
    EXPECT_FLOAT_EQ(particles->particles()[0].velocity.y, -9.81f);

    // Local space: the particle moves with its object.
    const float fallen = particles->particles()[0].position.y;
    object->transform()->SetLocalPosition({100, 0, 0});
    Engine::DrawList list;
    particles->Draw(*camera, list);
    ASSERT_EQ(list.items().size(), 1u);
    // Refers into the list, so it must not be read after list.Clear(). Two triangles make six
    // vertices, and vertices 0 and 2 are the opposite corners with the lowest and highest x and y.
    const auto& quad = list.items()[0].triangles;
    ASSERT_EQ(quad.size(), 6u);
    // At 0.1 of its life: size 2 × 0.9, alpha 0.9, red kept.
    EXPECT_FLOAT_EQ(quad[0].position.x, 100.0f - 0.9f);
    EXPECT_FLOAT_EQ(quad[2].position.x, 100.0f + 0.9f);
    EXPECT_FLOAT_EQ(quad[0].position.y, fallen - 0.9f);
    EXPECT_FLOAT_EQ(quad[2].position.y, fallen + 0.9f);
    EXPECT_EQ(quad[0].position.z, 0.0f);
    EXPECT_FLOAT_EQ(quad[0].color.a, 0.9f);
    EXPECT_EQ(quad[0].color.g, 0.0f);

    // World space: emitted where the object was, it stays there.
    particles->Stop(Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    particles->main().simulationSpace = Engine::ParticleSystemSimulationSpace::World;
    particles->main().gravityModifier = 0.0f;
    particles->Play();
    Frame();
    // The particle was emitted with the object at x = 100. With no speed or gravity, only
    // following its object could move it.
    object->transform()->SetLocalPosition({-50, 0, 0});
    Frame();
    list.Clear();
    particles->Draw(*camera, list);
    ASSERT_EQ(list.items().size(), 1u);
    // The midpoint of opposite corners is the quad's centre, whatever size the curve has shrunk it
    // to.
    EXPECT_FLOAT_EQ((list.items()[0].triangles[0].position.x + list.items()[0].triangles[2].position.x) / 2, 100.0f);

    // A camera turned about y sees the quad turned with it.
    cameraObject->transform()->SetLocalEulerAngles({0, 90, 0});
    list.Clear();
    particles->Draw(*camera, list);
    const auto& turned = list.items()[0].triangles;
    // After the 90 degree turn the quad's width lies along z, so opposite corners share an x and
    // differ in z by nearly the full size of 2.
    EXPECT_NEAR(turned[0].position.x, turned[2].position.x, 1e-4f);
    EXPECT_GT(std::abs(turned[0].position.z - turned[2].position.z), 1.0f);
}

TEST_F(ParticleSystemTest, TheRendererDrawsItThroughItsDrawSource) {
    // One world unit a pixel, the origin at the centre.
    Engine::Screen::SetResolution(32, 32, false);
    auto cameraObject = Engine::GameObject::Create("Camera");
    cameraObject->transform()->SetLocalPosition({0, 0, -10});
    // Orthographic size is half the view's height: 2 × 16 units over 32 pixels gives one unit a
    // pixel.
    cameraObject->AddComponent<Engine::Camera>()->SetOrthographicSize(16.0f);
    particles->main().startLifetime = 10.0f;
    particles->main().startSpeed = 0.0f;
    particles->main().startSize = 4.0f;
    particles->main().startColor = Engine::Color{0, 1, 0, 1};
    particles->emission().bursts = {{0.0f, 1}};
    particles->Play();
    Frame();
    // Neither the system nor the camera is passed in; the renderer has to find both itself.
    const Engine::Framebuffer& frame = Engine::Renderer::RenderFrame();
    // Four bytes a pixel, red first and green second. Pixel 16 of row 16 touches the origin, well
    // inside a quad reaching 2 units each way.
    const std::uint8_t* centre = frame.Row(16) + 16 * 4;
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(centre[1], 255);
    const std::uint8_t* outside = frame.Row(16) + 20 * 4; // 4 units right, beyond the 4-unit quad's edge
    EXPECT_EQ(outside[1], 0);
}

} // namespace
} // namespace AnimTest
