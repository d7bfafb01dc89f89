/*
 * Drives the touch and sprite effects through a running engine and checks where they stand,
 * whether they emit and when they end. The manager tests script touches on an input source and
 * then call Frame, which moves a manual clock on and ticks the runtime, so a touch takes effect
 * only in the tick after it is queued. The fixture's camera makes a pixel equal a world unit,
 * which lets touch coordinates be compared directly with positions. Components that need fields at
 * wake-up are built on an inactive object and switched on afterwards.
 */
#include "src/Common/Effect/TapEffect.h"
#include "src/Common/Effect/AutoSpriteAnimationEffect.h"
#include "src/Common/Effect/EffectSystem.h"
#include "src/Common/Effect/LoopEffect.h"
#include "src/Common/Effect/TapEffectManager.h"
#include "src/Common/Effect/TapLoopEffectManager.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::Vector2;
using Engine::Vector3;
using namespace Quarn::Common::Effect;

// The fixture registers its loop template under this path and the loop tests look it up again, so
// both sides must use the same key.
constexpr const char* kLoopPath = "Templates/Test/Effect/Loop";

// World positions go through the parents' placement, with float rounding.
::testing::AssertionResult Near(Vector3 expected, Vector3 actual) {
    // The tolerance is an absolute distance of 0.001. Floats near 600 lie about 0.00006 apart, so
    // rounding passes while an error of a hundredth of a pixel still fails.
    if ((expected - actual).Magnitude() < 1e-3f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << "), got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// A runtime with scripted touches and a main camera that maps screen pixels
// one to one onto world units (the screen's lower-left corner at the origin).
class TapEffectTest : public ::testing::Test {
protected:
    TapEffectTest() : m_runtime(m_clock) {
        Engine::Input::SetSource(source);
        auto cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag(Engine::Camera::kMainCameraTag);
        auto camera = cameraObject->AddComponent<Engine::Camera>();
        const auto width = static_cast<float>(Engine::Screen::width());
        const auto height = static_cast<float>(Engine::Screen::height());
        // The orthographic size is half the visible height, so half the pixel height shows one
        // unit per pixel. For a screen 720 pixels high the size is 360, and a camera centred at y
        // 360 sees 0 to 720.
        camera->SetOrthographicSize(height / 2.0f);
        // Centring the camera on half the width and height puts the lower-left corner at the
        // origin; z -10 keeps it in front of the z 0 plane where the effects are expected.
        cameraObject->transform()->SetPosition({width / 2.0f, height / 2.0f, -10.0f});
        // Emission starts switched off, so a trail that emits later in a test was switched on by
        // the manager. The particle system is added first, so it is already on the object when
        // LoopEffect joins it.
        Engine::Templates::Register(kLoopPath, [](const Handle<GameObject>& root) {
            auto particles = root->AddComponent<Engine::ParticleSystem>();
            particles->emission().enabled = false;
            root->AddComponent<LoopEffect>();
        });
        Frame();
    }
    // The input source is global, so it is detached here, before the members go, and does not
    // reach into the next test.
    ~TapEffectTest() override { Engine::Input::SetSource(nullptr); }

    // Moves time on by a sixtieth of a second and then ticks, so the tick sees the new time. Input
    // queued since the last call is first seen here.
    void Frame() {
        m_clock.Advance(1.0 / 60.0);
        m_runtime.Tick();
    }

    // A component of a scene object, its fields set before it wakes.
    template <class T, class Configure>
    static Handle<T> Placed(const std::string& name, Configure&& configure) {
        auto object = GameObject::Create(name);
        // A component added to an active object would wake at once with its fields still empty.
        // The inactive object holds that back until configure has run.
        object->SetActive(false);
        auto component = object->AddComponent<T>();
        configure(*component);
        object->SetActive(true);
        return component;
    }

    // The runtime is constructed from the clock, and members are built in declaration order, so
    // the clock must stay above it.
    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
    std::shared_ptr<Engine::InputSource> source = std::make_shared<Engine::InputSource>();
};

TEST_F(TapEffectTest, TapMovesTheOneParticleSystemToEachNewTouchAndPlaysIt) {
    auto sparks = GameObject::Create("Sparks");
    sparks->transform()->SetPosition({5.0f, 6.0f, 0.0f});
    auto particles = sparks->AddComponent<Engine::ParticleSystem>();
    auto manager = Placed<TapEffectManager>("TapEffectManager", [&](TapEffectManager& m) {
        // The offset makes the parent change visible: keeping world x 5 under a parent at x 100
        // takes a local x of -95. With the manager at the origin, world and local positions would
        // agree and the check would prove nothing.
        m.transform()->SetPosition({100.0f, 0.0f, 0.0f});
        m._TapEffect = particles;
    });
    EXPECT_EQ(manager->transform(), sparks->transform()->parent());
    EXPECT_TRUE(Near(Vector3(5.0f, 6.0f, 0.0f), sparks->transform()->position())) << "the world position stays";

    Frame();
    EXPECT_FALSE(particles->isPlaying()) << "nothing without a touch";
    source->Press(0, {200.0f, 300.0f});
    Frame();
    EXPECT_TRUE(particles->isEmitting());
    EXPECT_TRUE(Near(Vector3(200.0f, 300.0f, 0.0f), sparks->transform()->position()));

    source->Move(0, {250.0f, 300.0f});
    Frame();
    EXPECT_TRUE(Near(Vector3(200.0f, 300.0f, 0.0f), sparks->transform()->position()))
        << "only a touch coming down moves it";

    // Both fingers come down in the same frame while there is only one particle system, so the
    // later touch in the list decides where it ends.
    source->Press(1, {400.0f, 100.0f});
    source->Press(2, {600.0f, 500.0f});
    Frame();
    EXPECT_TRUE(Near(Vector3(600.0f, 500.0f, 0.0f), sparks->transform()->position()))
        << "it ends at the last new touch";
}

TEST_F(TapEffectTest, LoopTrailsFollowMovingFingersAndAreCutWhenAFingerIsAddedOrLifted) {
    auto manager = Placed<TapLoopEffectManager>(
        "TapLoopEffectManager", [](TapLoopEffectManager& m) { m._LoopEffect = Engine::Templates::Find(kLoopPath); });
    // A reference to the manager's own list, not a copy, so the two lambdas below read the current
    // state after every frame.
    const auto& copies = manager->LoopEffects();
    const auto emitting = [&](std::size_t i) { return copies.at(i)->emission().enabled; };
    const auto at = [&](std::size_t i) { return copies.at(i)->transform()->position(); };

    source->Press(0, {100.0f, 100.0f});
    Frame();
    ASSERT_EQ(1u, copies.size());
    EXPECT_EQ(manager->transform(), copies[0]->transform()->parent());
    EXPECT_TRUE(copies[0]->isPlaying()) << "the loop effect plays as it wakes";
    EXPECT_TRUE(Near(Vector3(100.0f, 100.0f, 0.0f), at(0)));
    EXPECT_FALSE(emitting(0)) << "not switched on at the touch";

    // The input runs before the frame; the flags give the expected emission from copy 0 upwards
    // and may cover fewer copies than exist.
    struct Step {
        const char* what;
        std::function<void()> input;
        std::vector<bool> emitting;
    };
    // The rows build on one another and must stay in order. A change in the number of touches cuts
    // every trail, a move switches on that finger's own trail, and a resting finger leaves its
    // trail as it was. A lifted finger is still listed for one frame, so the count drops, and the
    // general cut comes, only in the last row.
    const std::vector<Step> steps = {
        {"finger 0 moves",
         [&] {
             source->Move(0, {120.0f, 100.0f});
         },
         {true}},
        {"finger 0 rests", [] {}, {true}},
        {"finger 1 comes down: every trail is cut",
         [&] {
             source->Press(1, {500.0f, 500.0f});
         },
         {false, false}},
        {"finger 1 rests", [] {}, {false, false}},
        {"finger 0 moves again",
         [&] {
             source->Move(0, {140.0f, 100.0f});
         },
         {true, false}},
        {"finger 1 moves",
         [&] {
             source->Move(1, {520.0f, 500.0f});
         },
         {true, true}},
        {"finger 1 is lifted: its trail stops", [&] { source->Release(1); }, {true, false}},
        {"the next frame has one touch fewer: every trail is cut", [] {}, {false, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.input();
        Frame();
        // Taking the larger of the size and 2 turns this into an upper bound: one copy or two
        // pass, a third fails.
        ASSERT_EQ(2u, std::max<std::size_t>(copies.size(), 2u));
        for (std::size_t i = 0; i < step.emitting.size(); ++i) {
            EXPECT_EQ(step.emitting[i], emitting(i)) << "copy " << i;
        }
    }
    EXPECT_TRUE(Near(Vector3(140.0f, 100.0f, 0.0f), at(0)));
    EXPECT_TRUE(Near(Vector3(520.0f, 500.0f, 0.0f), at(1)));

    // Lifted and pressed again: the copies are kept and reused.
    source->Release(0);
    // The first frame still lists the lifted finger as ended and the second has no touch, so the
    // next press counts as a new one.
    Frame();
    Frame();
    source->Press(0, {10.0f, 20.0f});
    Frame();
    EXPECT_EQ(2u, copies.size());
    EXPECT_TRUE(Near(Vector3(10.0f, 20.0f, 0.0f), at(0)));
}

TEST_F(TapEffectTest, AFirstTouchAtIndexOneMakesCopiesZeroAndOne) {
    // The finger comes down before the manager exists, and the second frame leaves it resting, so
    // the manager never sees touch 0 begin.
    source->Press(0, {100.0f, 100.0f});
    Frame();
    Frame();
    auto manager = Placed<TapLoopEffectManager>(
        "TapLoopEffectManager", [](TapLoopEffectManager& m) { m._LoopEffect = Engine::Templates::Find(kLoopPath); });
    Frame();
    EXPECT_TRUE(manager->LoopEffects().empty()) << "a resting finger makes no copy";
    source->Press(1, {300.0f, 200.0f});
    Frame();
    // The new finger has touch index 1, and copies are stored by touch index, so the list is
    // filled from 0 up to 1 although touch 0 never asked for a copy.
    ASSERT_EQ(2u, manager->LoopEffects().size());
    EXPECT_TRUE(Near(Vector3(300.0f, 200.0f, 0.0f), manager->LoopEffects()[1]->transform()->position()));
}

TEST_F(TapEffectTest, LoopAndTapEffectComponentsPlayTheirOwnParticleSystem) {
    auto loopObject = GameObject::Create("Loop");
    auto loopParticles = loopObject->AddComponent<Engine::ParticleSystem>();
    auto loop = loopObject->AddComponent<LoopEffect>();
    EXPECT_TRUE(loop->IsPlaying());
    loop->MoveLoopEffect(3.0f, 4.0f);
    EXPECT_TRUE(Near(Vector3(3.0f, 4.0f, 0.0f), loopObject->transform()->position()));
    // Ending stops the emission, and StartEffect must both move the object and make it emit again.
    loop->EndLoopEffect();
    EXPECT_FALSE(loopParticles->isEmitting());
    loop->StartEffect(7.0f, 8.0f);
    EXPECT_TRUE(loopParticles->isEmitting());
    EXPECT_TRUE(Near(Vector3(7.0f, 8.0f, 0.0f), loopObject->transform()->position()));

    auto tapObject = GameObject::Create("Tap");
    tapObject->AddComponent<Engine::ParticleSystem>();
    auto tap = tapObject->AddComponent<TapEffect>();
    EXPECT_FALSE(tap->IsPlaying());
    // The object is switched off first to show that StartEffect activates it by itself; an
    // inactive object would play nothing.
    tapObject->SetActive(false);
    tap->StartEffect(1.0f, 2.0f);
    EXPECT_TRUE(tapObject->ActiveSelf());
    EXPECT_TRUE(tap->IsPlaying());
    EXPECT_TRUE(Near(Vector3(1.0f, 2.0f, 0.0f), tapObject->transform()->position()));
}

TEST_F(TapEffectTest, TheManagersTemplatesGiveFeedbackWhereTheFingerIs) {
    TapEffectManager::RegisterTemplate();
    TapLoopEffectManager::RegisterTemplate();
    TapEffectManager::RegisterTemplate(); // registering twice is harmless
    Engine::Instantiate(Engine::Templates::Find(TapEffectManager::TemplatePath));
    Engine::Instantiate(Engine::Templates::Find(TapLoopEffectManager::TemplatePath));
    auto tap = TapEffectManager::Instance();
    auto trail = TapLoopEffectManager::Instance();
    ASSERT_TRUE(tap);
    ASSERT_TRUE(trail);
    source->Press(0, {640.0f, 360.0f});
    Frame();
    EXPECT_TRUE(tap->_TapEffect->isEmitting());
    EXPECT_TRUE(Near(Vector3(640.0f, 360.0f, 0.0f), tap->_TapEffect->transform()->position()));
    source->Move(0, {660.0f, 360.0f});
    // The move switches the trail on in the first frame. In the second the finger rests, which
    // keeps it on and gives it time to emit before the particles are counted.
    Frame();
    Frame();
    ASSERT_EQ(1u, trail->LoopEffects().size());
    EXPECT_TRUE(trail->LoopEffects()[0]->emission().enabled);
    EXPECT_GT(trail->LoopEffects()[0]->particleCount(), 0u);
}

// A sprite-sequence effect that makes its own two sprites.
class TwoFrameEffect : public AutoSpriteAnimationEffect {
public:
    // Called by the base class as the effect wakes, and the counter shows that it ran once. The
    // textures are built in memory, one pixel each, so the test needs no asset files.
    void CreateResource() override {
        std::vector<std::shared_ptr<Engine::Sprite>> sprites;
        for (const char* name : {"a", "b"}) {
            auto texture =
                std::make_shared<Engine::Texture2D>(name, 1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
            sprites.push_back(std::make_shared<Engine::Sprite>(name, texture, Engine::SpriteRect{0, 0, 1, 1}));
        }
        _autoSpriteAnimation = gameObject()->AddComponent<AutoSpriteAnimation>();
        // The list of times holds one entry for each of the two sprites, so the two must grow
        // together.
        _autoSpriteAnimation->SetData(nullptr, sprites, {0.05f, 0.05f});
        ++created;
    }
    int created = 0;
};

TEST_F(TapEffectTest, SpriteSequenceEffectPlaysWhileItsObjectIsActive) {
    Engine::Templates::Register("Templates/Test/Effect/Sequence",
                                [](const Handle<GameObject>& root) { root->AddComponent<TwoFrameEffect>(); });
    auto system = EffectSystem::Instance();
    std::map<EffectType, Engine::Template> table;
    table[EffectType::None] = Engine::Templates::Find("Templates/Test/Effect/Sequence");
    system->SetupResourceData(std::move(table));
    // PlayEffect returns a handle to the general effect type; the cast reaches the counter and
    // gives an empty handle if the object were of another kind.
    auto effect = HandleCast<TwoFrameEffect>(system->PlayEffect(EffectType::None, {}, {}, {1.0f, 1.0f, 1.0f}));
    ASSERT_TRUE(effect);
    EXPECT_EQ(1, effect->created) << "made when it woke";
    EXPECT_EQ(0, effect->_autoSpriteAnimation->State()) << "started by Play";
    // Thirty frames make half a second, long enough for the short sequence to run out.
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_TRUE(system->IsPlaying(effect)) << "the ended sequence leaves its object active";
    int ends = 0;
    effect->SetEndCallback([&] { ++ends; });
    // Pause ends the playing state at once, but the callback and the removal wait for the next
    // frame. After it the callback has run once and the handle no longer points to a live effect.
    effect->Pause();
    EXPECT_FALSE(effect->IsPlaying());
    Frame();
    EXPECT_EQ(1, ends);
    EXPECT_FALSE(effect);
}

} // namespace
