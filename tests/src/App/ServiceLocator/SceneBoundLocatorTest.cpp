/*
 * Exercises locators that are tied to scenes by words in the scene's name. Create lists a locator
 * with the provider only when the active scene's name contains one of its words; otherwise it logs
 * an error and hands back an unlisted locator. Once listed, a locator stays until a scene with a
 * matching name unloads. The provider and the scene manager are reached through static calls, so
 * the fixture clears the provider after each test, while loads and unloads advance only as the
 * manual clock and the runtime are stepped.
 */
#include "src/App/ServiceLocator/SceneBoundLocator.h"

#include "engine/base/Log.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ServiceLocator::Create;
using ServiceLocator::IServiceLocator;
using ServiceLocator::SceneBoundLocator;
using ServiceLocator::ServiceLocatorBase;
using ServiceLocator::ServiceLocatorProvider;

class IGreeter {
public:
    virtual ~IGreeter() = default;
};
class Greeter : public IGreeter {};

class HomeLocator : public SceneBoundLocator<> {
public:
    HomeLocator() : SceneBoundLocator({"Home"}) {}
};

// Either word admits the scene, but the refusal message names only the first, as the "neither
// word" case shows.
class QuestSelectLocator : public SceneBoundLocator<> {
public:
    QuestSelectLocator() : SceneBoundLocator({"QuestSelect", "Battle"}) {}
};

class IMissionLocator : public virtual IServiceLocator {};
// The second constructor argument replaces the first word in the refusal message, which therefore
// says Mission and not Mission_Normal.
class MissionLocator : public SceneBoundLocator<ServiceLocatorBase<IMissionLocator>>, public IMissionLocator {
public:
    MissionLocator() : SceneBoundLocator({"Mission_Normal", "Mission_Event"}, "Mission") {}
};

class SceneLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registrations can outlast a single test, so a name already present is skipped. The
        // callbacks are empty because only the scene names matter here.
        for (const char* name : {"Title", "Home", "HomeBanner", "QuestSelect", "Battle", "Mission_Event"}) {
            if (!Engine::SceneManager::IsRegistered(name)) {
                Engine::SceneManager::RegisterScene(name, [](Engine::Scene) {});
            }
        }
    }
    // Every locator is an IServiceLocator, so this clears the whole list, including locators a
    // test left behind.
    void TearDown() override { ServiceLocatorProvider::UnRegister<IServiceLocator>(); }

    // Steps frames until the operation is done.
    void Finish(const std::shared_ptr<Engine::AsyncOperation>& operation) {
        // The limit of five frames turns an operation that never completes into a failed assertion
        // instead of an endless loop.
        for (int frame = 0; frame < 5 && !operation->IsDone(); ++frame) {
            clock.Advance(1.0 / 60);
            runtime.Tick();
        }
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(operation->IsDone());
        ASSERT_FALSE(operation->HasFailed()) << operation->Error();
    }
    // Single mode replaces the loaded scenes, which is how tests make an earlier scene unload;
    // Additive keeps them.
    void Load(const char* name, Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single) {
        Finish(Engine::SceneManager::LoadSceneAsync(name, mode));
    }

    // Must stay declared before runtime, which is constructed from it.
    Engine::ManualClock clock;
    Engine::Runtime runtime{clock};
    TestSupport::LogCapture log;
};

TEST_F(SceneLocatorTest, ALocatorLivesOnlyInScenesNamedByItsWords) {
    using Maker = std::function<std::shared_ptr<ServiceLocatorBase<>>()>;
    struct Case {
        const char* name;
        const char* activeScene;
        Maker make;
        const char* refusal; // nullptr when accepted
    };
    // The makers share one return type so that locators with and without a marker fit in the same
    // table.
    const Maker home = [] { return Create<HomeLocator>(); };
    const Maker questSelect = [] { return Create<QuestSelectLocator>(); };
    const Maker mission = [] { return Create<MissionLocator>(); };
    const std::vector<Case> cases = {
        {"its scene", "Home", home, nullptr},
        {"a scene whose name contains the word", "HomeBanner", home, nullptr},
        {"another scene", "Title", home, "Homeシーンのみで有効です。"},
        {"the second of two words", "Battle", questSelect, nullptr},
        {"neither word", "Home", questSelect, "QuestSelectシーンのみで有効です。"},
        {"a word of its own in the message", "Title", mission, "Missionシーンのみで有効です。"},
        {"one of two compound words", "Mission_Event", mission, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.activeScene);
        // Drops whatever the scene load logged, so the counts below cover only the creation of the
        // locator.
        log.Clear();

        // Creation returns a usable object even when it is refused, and this pointer then keeps it
        // alive.
        const auto locator = c.make();

        const bool listed = ServiceLocatorProvider::Resolve<IServiceLocator>() != nullptr;
        EXPECT_EQ(listed, c.refusal == nullptr);
        if (c.refusal != nullptr) {
            EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
            EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.refusal));
            // Its installer can still fill it; only its holder reaches the services.
            auto greeter = std::make_shared<Greeter>();
            locator->Register<IGreeter>(greeter);
            EXPECT_EQ(locator->Resolve<IGreeter>(), greeter);
        } else {
            EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
        }
        // Empties the provider so that the next case's listed check can see only its own locator.
        ServiceLocatorProvider::UnRegister<IServiceLocator>();
    }
}

TEST_F(SceneLocatorTest, UnloadingItsSceneDisposesTheLocator) {
    Load("Home");
    // Weak pointers observe both lifetimes without prolonging them; the inner scope then drops the
    // test's own strong references.
    std::weak_ptr<HomeLocator> weak;
    std::weak_ptr<Greeter> service;
    {
        auto locator = Create<HomeLocator>();
        auto greeter = std::make_shared<Greeter>();
        locator->Register<IGreeter>(greeter);
        weak = locator;
        service = greeter;
    }
    ASSERT_FALSE(weak.expired()); // the provider keeps it

    Load("Title"); // Home unloads

    EXPECT_EQ(ServiceLocatorProvider::Resolve<HomeLocator>(), nullptr);
    EXPECT_TRUE(weak.expired());
    // The service had no other owner left, so its end shows that the locator's registry let go of
    // it too.
    EXPECT_TRUE(service.expired());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(SceneLocatorTest, UnloadingAnotherAdditiveSceneKeepsTheLocator) {
    Load("Home");
    auto locator = Create<HomeLocator>();
    Load("Battle", Engine::LoadSceneMode::Additive);

    // Battle does not contain the word Home, so its unloading must not touch the locator.
    Finish(Engine::SceneManager::UnloadSceneAsync("Battle"));

    EXPECT_EQ(ServiceLocatorProvider::Resolve<HomeLocator>(), locator);
    // Shows that the locator was still waiting for its own scene after ignoring the other one.
    Load("Title");
    EXPECT_EQ(ServiceLocatorProvider::Resolve<HomeLocator>(), nullptr);
}

TEST_F(SceneLocatorTest, AnAdditiveSceneWithTheWordEndsTheLocatorWhenItUnloads) {
    Load("Title");
    Load("HomeBanner", Engine::LoadSceneMode::Additive);
    Load("Home", Engine::LoadSceneMode::Additive);
    // Title was loaded first, and creation checks the active scene, so Home is made active before
    // the locator is created.
    ASSERT_TRUE(Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneByName("Home")));
    auto locator = Create<HomeLocator>();

    // Home stays loaded and active, yet the locator ends: the unloaded scene is matched by the
    // word in its name, not by being the scene in which the locator was created.
    Finish(Engine::SceneManager::UnloadSceneAsync("HomeBanner"));

    EXPECT_EQ(ServiceLocatorProvider::Resolve<HomeLocator>(), nullptr);
}

} // namespace
