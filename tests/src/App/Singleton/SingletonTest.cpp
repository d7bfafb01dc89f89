#include "tests/src/App/Locator/FrameFixture.h"

#include "src/App/Singleton/DontDestroyObject.h"
#include "src/App/Singleton/Singleton.h"
#include "src/App/Singleton/SingletonBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace SingletonDoubles {

// A singleton with the usual wake-up rule; notes the scene it woke in.
class SoundManager : public SingletonBehaviour<SoundManager> {
public:
    static constexpr std::string_view ClassName = "Sound.SoundManager";
    static inline std::vector<std::string> wokeIn;

protected:
    void Awake() override {
        wokeIn.push_back(gameObject()->scene().name());
        KeepOnlyInstance();
    }
};

} // namespace SingletonDoubles

namespace {

// A singleton that does nothing when it wakes.
class SceneTransition : public SingletonBehaviour<SceneTransition> {
public:
    static constexpr std::string_view ClassName = "SceneTransition";
};

class AdventureManager : public Adventure::Singleton<AdventureManager> {
public:
    static constexpr std::string_view ClassName = "Adventure.AdventureManager";
    static inline std::vector<std::string> wokeIn;

protected:
    void Awake() override {
        wokeIn.push_back(gameObject()->scene().name());
        Adventure::Singleton<AdventureManager>::Awake();
    }
};

constexpr std::string_view kKept = "DontDestroyOnLoad";

std::string SceneOf(const Engine::Component& component) { return component.gameObject()->scene().name(); }

int CountObjectsNamed(std::string_view name) {
    int count = 0;
    for (const auto& transform : Engine::Object::FindObjectsOfType<Engine::Transform>(true)) {
        count += transform->gameObject()->name() == name ? 1 : 0;
    }
    return count;
}

class SingletonTest : public AppLocatorTest::FrameFixture {
protected:
    SingletonTest() {
        SingletonDoubles::SoundManager::wokeIn.clear();
        AdventureManager::wokeIn.clear();
    }
};

TEST_F(SingletonTest, AnActiveInstanceInTheSceneIsTakenAndNotKeptAcrossLoads) {
    AddScene("Home", [] { Engine::GameObject::Create("Transition")->AddComponent<SceneTransition>(); });
    AddScene("Team");
    LoadScene("Home");
    const std::size_t objects = Engine::Runtime::LiveObjectCount();

    const auto found = SceneTransition::Instance();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name(), "Transition");
    EXPECT_EQ(SceneOf(*found), "Home");
    EXPECT_EQ(Engine::Runtime::LiveObjectCount(), objects);
    EXPECT_EQ(SceneTransition::Instance(), found);

    // It goes with its scene; the next access makes one that survives loads.
    LoadScene("Team");
    EXPECT_FALSE(found);
    const auto made = SceneTransition::Instance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "SceneTransition");
    EXPECT_EQ(SceneOf(*made), kKept);
}

TEST_F(SingletonTest, WithoutOneInTheScenesExactlyOneObjectIsMadeAndSurvivesLoads) {
    AddScene("Home", [] {
        // Inactive ones do not count.
        auto inactive = Engine::GameObject::Create("Sleeping");
        inactive->AddComponent<SingletonDoubles::SoundManager>();
        inactive->SetActive(false);
    });
    AddScene("Team");
    LoadScene("Home");

    const auto made = SingletonDoubles::SoundManager::Instance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "Sound.SoundManager");
    // Kept before it woke, and its own "am I the instance?" check found itself.
    EXPECT_EQ(SingletonDoubles::SoundManager::wokeIn, std::vector<std::string>{std::string(kKept)});
    EXPECT_EQ(CountObjectsNamed("Sound.SoundManager"), 1);

    LoadScene("Team");
    EXPECT_EQ(SingletonDoubles::SoundManager::Instance(), made);
    EXPECT_EQ(CountObjectsNamed("Sound.SoundManager"), 1);
}

TEST_F(SingletonTest, ACopyInALaterSceneRemovesItselfWhenItWakes) {
    auto placeCopy = [] { Engine::GameObject::Create("SoundManager")->AddComponent<SingletonDoubles::SoundManager>(); };
    AddScene("Title", placeCopy);
    AddScene("Home", placeCopy);
    LoadScene("Title");
    const auto first = SingletonDoubles::SoundManager::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(SceneOf(*first), kKept); // kept itself when it woke

    LoadScene("Home");
    Step();
    EXPECT_EQ(SingletonDoubles::SoundManager::Instance(), first);
    EXPECT_EQ(CountObjectsNamed("SoundManager"), 1);
}

TEST_F(SingletonTest, ADestroyedInstanceCountsAsNoneAtOnce) {
    const auto first = SceneTransition::Instance();
    Engine::Object::Destroy(first->gameObject());
    // Still there until the end of the frame, but no longer the instance.
    ASSERT_TRUE(first);
    const auto second = SceneTransition::Instance();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(SceneTransition::Instance(), second);
}

TEST_F(SingletonTest, AdventureSingletonIsKeptOnlyAfterItWokeAndRemovesLaterCopies) {
    AddScene("Scenario", [] { Engine::GameObject::Create("AdventureManager")->AddComponent<AdventureManager>(); });
    AddScene("Home");
    LoadScene("Home");

    const auto made = AdventureManager::Instance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "Adventure.AdventureManager");
    EXPECT_EQ(AdventureManager::wokeIn, std::vector<std::string>{"Home"});
    EXPECT_EQ(SceneOf(*made), kKept);

    Engine::SceneManager::LoadScene("Scenario", Engine::LoadSceneMode::Additive);
    Step();
    Step();
    EXPECT_EQ(AdventureManager::Instance(), made);
    EXPECT_EQ(CountObjectsNamed("AdventureManager"), 0);
}

TEST_F(SingletonTest, AdventureSingletonFoundInASceneStaysInIt) {
    AddScene("Scenario", [] { Engine::GameObject::Create("AdventureManager")->AddComponent<AdventureManager>(); });
    LoadScene("Scenario");
    const auto found = AdventureManager::Instance();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name(), "AdventureManager");
    EXPECT_EQ(SceneOf(*found), "Scenario");
}

// Two objects of one name in successive scenes: the first is kept, the second
// removes itself; names are matched exactly, a "/" included.
class DontDestroyObjectTest : public SingletonTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DontDestroyObjectTest, TheFirstOfANameSurvivesAndLaterCopiesRemoveThemselves) {
    const std::string name = GetParam();
    auto place = [name] {
        Engine::GameObject::Create(name)->AddComponent<Common::Utility::DontDestroyObject>();
        Engine::GameObject::Create("Other")->AddComponent<Common::Utility::DontDestroyObject>();
    };
    AddScene("Title", place);
    AddScene("Home", place);
    AddScene("Team", [] {});
    LoadScene("Title");
    const auto first = Engine::GameObject::Find("Other");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->scene().name(), kKept);

    LoadScene("Home");
    Step();
    LoadScene("Team");
    Step();
    EXPECT_EQ(CountObjectsNamed(name), 1);
    EXPECT_EQ(CountObjectsNamed("Other"), 1);
    EXPECT_EQ(Engine::GameObject::Find("Other"), first);
}

INSTANTIATE_TEST_SUITE_P(Names, DontDestroyObjectTest, ::testing::Values("GlobalHeader", "Canvas/Header(Clone)"));

} // namespace
