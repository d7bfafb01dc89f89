/*
 * Plays effects through the effect system on a manual clock and checks when they end and what is
 * left behind. The fixture registers three templates built in code and hands the system a table
 * from effect type to template. Playing a type copies its template under a parent and lists the
 * copy; a sweep during the frame takes effects that have ended off the list, calls their end
 * callbacks and destroys their objects. Time moves only through Frame, which advances the clock
 * and then ticks the runtime. The system comes from a shared Instance, so the table is set up
 * again for each test.
 */
#include "src/Common/Effect/EffectSystem.h"
#include "src/Common/Effect/ParticleSystemEffect.h"
#include "src/Common/Effect/TimelineEffect.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using Engine::GameObject;
using Engine::Handle;
using Quarn::Common::Effect::AbstractEffectBehaviour;
using Quarn::Common::Effect::EffectSystem;
using Quarn::Common::Effect::EffectType;
using Quarn::Common::Effect::ParticleSystemEffect;
using Quarn::Common::Effect::TimelineEffect;

constexpr const char* kBurstPath = "Templates/Test/Effect/Burst";
constexpr const char* kTimelinePath = "Templates/Test/Effect/Timeline";
constexpr const char* kBarePath = "Templates/Test/Effect/Bare";
// A type the table can hold besides None, for a template of another kind.
constexpr auto kOtherType = static_cast<EffectType>(7);

class EffectSystemTest : public ::testing::Test {
protected:
    EffectSystemTest() : m_runtime(m_clock) {
        // A short burst on a child object; the effect is on the root.
        Engine::Templates::Register(kBurstPath, [](const Handle<GameObject>& root) {
            auto particles = GameObject::Create("Particles", root->transform())->AddComponent<Engine::ParticleSystem>();
            particles->main().duration = 0.1f;
            particles->main().loop = false;
            particles->main().startLifetime = 0.1f;
            particles->emission().rateOverTime = 0.0f;
            // Five particles at time zero and none after, each living 0.1 s, so the burst is over
            // well within the 60 frames that the first test waits.
            particles->emission().bursts = {{0.0f, 5}};
            root->AddComponent<ParticleSystemEffect>()->_particleSystem = particles;
        });
        Engine::Templates::Register(kTimelinePath, [](const Handle<GameObject>& root) {
            auto director = root->AddComponent<Engine::PlayableDirector>();
            auto asset = std::make_shared<Engine::TimelineAsset>();
            asset->SetDuration(0.5);
            director->SetPlayableAsset(asset);
            root->AddComponent<TimelineEffect>()->_playableDirector = director;
        });
        // A template that adds nothing: its copy has no effect component for the system to play.
        Engine::Templates::Register(kBarePath, [](const Handle<GameObject>&) {});
        std::map<EffectType, Engine::Template> table;
        // None is used as an ordinary key here, so playing EffectType::None plays the burst.
        table[EffectType::None] = Engine::Templates::Find(kBurstPath);
        table[kOtherType] = Engine::Templates::Find(kTimelinePath);
        m_system = EffectSystem::Instance();
        m_system->SetupResourceData(std::move(table));
        m_parent = GameObject::Create("Parent");
        // Moved off the origin so that local and world positions differ: an effect at world (100,
        // 50, 0) has to sit at local (90, 30, 0).
        m_parent->transform()->SetLocalPosition({10.0f, 20.0f, 0.0f});
    }

    void Frame() {
        m_clock.Advance(1.0 / 60.0);
        m_runtime.Tick();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    Handle<AbstractEffectBehaviour> PlayBurst(int* ends) {
        auto effect =
            m_system->PlayEffect(EffectType::None, m_parent->transform(), {1.0f, 2.0f, 0.0f}, {2.0f, 2.0f, 1.0f});
        // The handle is empty when nothing could be played, and some tests expect just that. The
        // counter behind `ends` must outlive the effect, as the callback keeps the pointer.
        if (effect && ends) {
            effect->SetEndCallback([ends] { ++*ends; });
        }
        return effect;
    }

    // Declared before the runtime, which is constructed with it; members are built in this order
    // and destroyed in reverse.
    Engine::ManualClock m_clock;
    Engine::Runtime m_runtime;
    Handle<EffectSystem> m_system;
    Handle<GameObject> m_parent;
};

TEST_F(EffectSystemTest, ParticleEffectPlaysWhileItsParticleObjectIsActiveAndIsSweptOnceItIsNot) {
    int ends = 0;
    auto effect = PlayBurst(&ends);
    ASSERT_TRUE(effect);
    auto particles = HandleCast<ParticleSystemEffect>(effect)->_particleSystem;
    EXPECT_EQ(Engine::Vector3(1.0f, 2.0f, 0.0f), effect->transform()->localPosition());
    EXPECT_EQ(Engine::Vector3(2.0f, 2.0f, 1.0f), effect->transform()->localScale());
    EXPECT_EQ(m_parent->transform(), effect->transform()->parent());

    Frames(60); // every particle has died long since
    EXPECT_EQ(0u, particles->particleCount());
    EXPECT_FALSE(particles->isPlaying());
    // Dead particles and a stopped system don't end the effect. It counts as playing for as long
    // as the particle object is active.
    EXPECT_TRUE(m_system->IsPlaying(effect));
    EXPECT_EQ(1u, m_system->EffectCount());
    EXPECT_EQ(0, ends);

    particles->gameObject()->SetActive(false); // the template's stop action
    Frame();
    EXPECT_EQ(1, ends);
    EXPECT_EQ(0u, m_system->EffectCount());
    EXPECT_FALSE(effect) << "destroyed at the end of the frame it stopped in";
    Frames(3);
    EXPECT_EQ(1, ends);
}

TEST_F(EffectSystemTest, TimelineEffectIsSweptInTheFrameItsTimelineEnds) {
    int ends = 0;
    auto effect = m_system->PlayEffectToWorldPosition(kOtherType, m_parent->transform(), {100.0f, 50.0f, 0.0f},
                                                      {1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(effect);
    effect->SetEndCallback([&] { ++ends; });
    EXPECT_EQ(Engine::Vector3(100.0f, 50.0f, 0.0f), effect->transform()->position());
    auto director = HandleCast<TimelineEffect>(effect)->_playableDirector;
    // The handle is tested before the state because the director goes when the effect's object is
    // destroyed.
    while (director && director->state() == Engine::PlayState::Playing) {
        Frame();
        if (director && director->state() != Engine::PlayState::Playing) {
            EXPECT_EQ(1, ends) << "the sweep of the same frame took it";
            EXPECT_TRUE(director->IsDestroying());
        }
    }
    Frame();
    EXPECT_EQ(1, ends);
    EXPECT_FALSE(effect);
    EXPECT_EQ(0u, m_system->EffectCount());
}

TEST_F(EffectSystemTest, EffectDestroyedElsewhereIsDroppedWithoutItsEndCallback) {
    int ends = 0;
    auto effect = PlayBurst(&ends);
    auto other = PlayBurst(&ends);
    Frame();
    Engine::Object::Destroy(effect->gameObject());
    // The system gives up on the effect as soon as its destruction is asked for, and the next
    // frame takes it off the list. The callback stays silent, since the effect was removed and
    // didn't reach its end.
    EXPECT_FALSE(m_system->IsPlaying(effect));
    Frame();
    EXPECT_EQ(0, ends);
    EXPECT_EQ(1u, m_system->EffectCount());
    EXPECT_TRUE(m_system->IsPlaying(other));
}

TEST_F(EffectSystemTest, TypesWithoutATemplateOrWithoutAnEffectPlayNothing) {
    const auto before = m_parent->transform()->childCount();
    std::map<EffectType, Engine::Template> table;
    table[kOtherType] = Engine::Templates::Find(kBarePath);
    // Replaces the whole table rather than adding to it, which is why None, set in the fixture,
    // has no template afterwards.
    m_system->SetupResourceData(std::move(table));

    EXPECT_FALSE(PlayBurst(nullptr)) << "None has no template now";
    EXPECT_EQ(before, m_parent->transform()->childCount());
    // Here a copy is made before it turns out to hold no effect. It is destroyed only when the
    // frame runs, so the children are counted after that.
    EXPECT_FALSE(m_system->PlayEffect(kOtherType, m_parent->transform(), {}, {1.0f, 1.0f, 1.0f}));
    Frame();
    EXPECT_EQ(before, m_parent->transform()->childCount()) << "the copy without an effect is gone";
    EXPECT_EQ(0u, m_system->EffectCount());
    EXPECT_FALSE(m_system->IsPlaying({}));
}

TEST_F(EffectSystemTest, RectPlacementMakesARectangleWithTheAnchorsAndPosition) {
    auto effect = m_system->PlayEffectInRectTransform(EffectType::None, m_parent->transform(), {0.25f, 0.5f},
                                                      {0.75f, 0.5f}, {3.0f, 4.0f, 5.0f}, {0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(effect);
    auto rect = effect->GetComponent<Engine::RectTransform>();
    // Neither the burst template nor the parent asks for a RectTransform, so the placement has to
    // provide it.
    ASSERT_TRUE(rect);
    EXPECT_EQ(Engine::Vector2(0.25f, 0.5f), rect->anchorMin());
    EXPECT_EQ(Engine::Vector2(0.75f, 0.5f), rect->anchorMax());
    EXPECT_EQ(Engine::Vector3(3.0f, 4.0f, 5.0f), rect->anchoredPosition3D());
    EXPECT_EQ(Engine::Vector3(0.5f, 0.5f, 0.5f), rect->localScale());
}

TEST_F(EffectSystemTest, ClearDestroysTheListedEffectsWithoutEndCallbacksAndForgetsTheTable) {
    int ends = 0;
    auto first = PlayBurst(&ends);
    auto second = PlayBurst(&ends);
    // The lists are empty as soon as Clear returns, while the objects themselves last until the
    // next frame has run.
    EffectSystem::Clear();
    EXPECT_EQ(0u, m_system->EffectCount());
    EXPECT_EQ(0u, m_system->TemplateCount());
    Frame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(0, ends);
    EXPECT_FALSE(PlayBurst(nullptr));
    EXPECT_EQ(m_system, EffectSystem::Instance()) << "the system itself stays";
}

TEST_F(EffectSystemTest, EffectPlayedOutsideTheSystemDestroysItselfAtItsEnd) {
    // A copy made directly is not on the system's list, so no sweep will end it.
    // RoutineEndDestroy, started by hand after Play, does that work instead.
    auto copy = Engine::Instantiate(Engine::Templates::Find(kTimelinePath));
    auto effect = copy->GetComponent<AbstractEffectBehaviour>();
    int ends = 0;
    effect->SetEndCallback([&] { ++ends; });
    effect->Play();
    effect->StartCoroutine(effect->RoutineEndDestroy());
    // The timeline lasts 0.5 s. 20 frames are 0.33 s, so it is still running; 30 more make 0.83 s,
    // past its end.
    Frames(20);
    EXPECT_EQ(0, ends);
    EXPECT_TRUE(copy);
    Frames(30);
    EXPECT_EQ(1, ends);
    EXPECT_FALSE(copy);
}

} // namespace
