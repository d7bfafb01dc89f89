// The scene names, and the scene manager base: the return to the title scene
// when master data is missing, the back-key scene action, and the developer
// start-up of a scene started directly.

#include "src/App/Locator/Locator.h"
#include "src/App/SceneManager/AbstractSceneManager.h"
#include "src/App/SceneManager/ISceneInitializer.h"
#include "src/App/SceneManager/SceneName.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/Common/IBackKeySceneActionManager.h"
#include "src/Data/MasterModel/Stage/StoryStageTables.h"

#include "tests/support/LogCapture.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Members must be listed in the order of their numeric values, since the index is compared with
// the value.
TEST(SceneNamesTest, EveryMemberNamesItsSceneAndKeepsItsValue) {
    const std::vector<std::pair<eSceneName, std::string>> members = {
        {eSceneName::Title, "Title"},
        {eSceneName::Debug, "Debug"},
        {eSceneName::Battle, "Battle"},
        {eSceneName::Gacha, "Gacha"},
        {eSceneName::Home, "Home"},
        {eSceneName::Profile, "Profile"},
        {eSceneName::Scenario, "Scenario"},
        {eSceneName::ScenarioSummary, "ScenarioSummary"},
        {eSceneName::Shop, "Shop"},
        {eSceneName::QuestSelect, "QuestSelect"},
        {eSceneName::Team, "Team"},
        {eSceneName::Friend, "Friend"},
        {eSceneName::None, "None"},
        {eSceneName::Guild, "Guild"},
        {eSceneName::Mission_Normal, "Mission_Normal"},
        {eSceneName::Mission_Event, "Mission_Event"},
        {eSceneName::ItemList, "ItemList"},
        {eSceneName::Supporter, "Supporter"},
    };
    // Ties the table to the declared count, so a member added without a row here fails the test.
    ASSERT_EQ(static_cast<int>(members.size()), SceneNames::Count);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto& [member, name] = members[i];
        EXPECT_EQ(static_cast<int>(member), static_cast<int>(i)) << name;
        EXPECT_EQ(SceneNames::ToString(member), name);
        EXPECT_EQ(SceneNames::Parse(name), member);
    }
    // The values run from 0 to 17, so 18 and -1 are the nearest ones outside; both give an empty
    // name instead of failing.
    EXPECT_EQ(SceneNames::ToString(static_cast<eSceneName>(18)), "");
    EXPECT_EQ(SceneNames::ToString(static_cast<eSceneName>(-1)), "");
}

// By default the spelling must match exactly; with the second argument set, case is ignored.
// Neither way accepts a prefix, a trailing space or a space in place of the underscore.
TEST(SceneNamesTest, LinksMayNameAMemberInAnyCaseButOnlyAWholeName) {
    struct Case {
        const char* text;
        std::optional<eSceneName> exact;
        std::optional<eSceneName> anyCase;
    };
    const Case cases[] = {
        {"Home", eSceneName::Home, eSceneName::Home},
        {"home", std::nullopt, eSceneName::Home},
        {"MISSION_EVENT", std::nullopt, eSceneName::Mission_Event},
        {"Mission Event", std::nullopt, std::nullopt},
        {"Hom", std::nullopt, std::nullopt},
        {"Home ", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneNames::Parse(c.text), c.exact) << c.text;
        EXPECT_EQ(SceneNames::Parse(c.text, true), c.anyCase) << c.text;
    }
}

// A scene manager that notes its own wake-up work and opens the base's tools.
class RecordingSceneManager : public CommonSceneManager::AbstractSceneManager {
public:
    using AbstractSceneManager::DebugSceneInitialize;
    using AbstractSceneManager::RegisterBackKeySceneAction;
    using AbstractSceneManager::UnRegisterBackKeySceneAction;

    // Static, so that a test can read it without finding the component; SetUp puts it back to
    // zero.
    static inline int ownWakeWork = 0;

protected:
    void OnAwake() override {
        // The base runs first and may ask for the title scene, yet the line after it still runs in
        // the same wake-up.
        AbstractSceneManager::OnAwake();
        ++ownWakeWork;
    }
};

// One that keeps the base's wake-up unchanged.
class PlainSceneManager final : public CommonSceneManager::AbstractSceneManager {};

// Lets a test recognise the title scene by a component that no other scene here creates.
class TitleMarker final : public Engine::Component {};

class BackKeySceneAction final : public Quarn::Common::IBackKeySceneActionManager {
public:
    void Register() override { calls.push_back("Register"); }
    void UnRegister() override { calls.push_back("UnRegister"); }
    std::vector<std::string> calls;
};

// Initialisers that note when they run; the first spans a frame.
std::vector<std::string>& Trace() {
    // Shared by the initialisers of a test and outliving them, so SetUp has to clear it.
    static std::vector<std::string> s_Trace;
    return s_Trace;
}

class FirstInitializer final : public Engine::Component, public ISceneInitializer {
public:
    Engine::Routine Initialize() override { return Run(); }

private:
    static Engine::Routine Run() {
        Trace().push_back("first starts");
        // Suspends for a frame, so a caller that did not wait for the end would let the second
        // initialiser slip in between the two entries.
        co_await Engine::NextFrame{};
        Trace().push_back("first ends");
    }
};

class SecondInitializer final : public Engine::Component, public ISceneInitializer {
public:
    Engine::Routine Initialize() override { return Run(); }

private:
    static Engine::Routine Run() {
        Trace().push_back("second runs");
        // Makes the function a coroutine although it never waits.
        co_return;
    }
};

class Runner final : public CommonSceneManager::IDebugInitializeProcessor {
public:
    bool IsInitialized() const override { return ready; }
    // Flipped by the test to say when the developer start-up is done.
    bool ready = false;
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = std::make_unique<Engine::Runtime>(clock, Engine::RuntimeOptions{QUARN_RESOURCES_DIR});
        RecordingSceneManager::ownWakeWork = 0;
        Trace().clear();
        // Three scenes for three roles: the title that is fallen back to, a manager with wake-up
        // work of its own, and one that has only the base's.
        Engine::SceneManager::RegisterScene("Title", [](Engine::Scene) {
            Engine::GameObject::Create("TitleSceneManager")->AddComponent<TitleMarker>();
        });
        Engine::SceneManager::RegisterScene("Home", [](Engine::Scene) {
            Engine::GameObject::Create("HomeSceneManager")->AddComponent<RecordingSceneManager>();
        });
        Engine::SceneManager::RegisterScene("Gacha", [](Engine::Scene) {
            Engine::GameObject::Create("GachaSceneManager")->AddComponent<PlainSceneManager>();
        });
        // The stage table belongs to the whole process. It is emptied before and after each test,
        // so that missing master data is the starting state.
        Stages().DeleteData();
    }
    void TearDown() override {
        // The factory is static and holds a test's runner through its capture, so it is replaced
        // by an empty one.
        CommonSceneManager::AbstractSceneManager::SetDebugInitializeProcessorFactory({});
        runtime.reset();
        Stages().DeleteData();
    }

    static Quarn::Domain::MasterModel::Stages& Stages() { return Quarn::Domain::MasterModel::Stages::GetInstance(); }
    static void StageOneIsThere() {
        // One stage row is enough for the base to regard master data as present.
        Stages().LoadLocalData(std::string_view("[{\"ChapterId\":1,\"StageId\":1,\"StageMode\":1}]"));
    }
    void Frame() {
        clock.Advance(1.0 / 60);
        runtime->Tick();
    }
    static std::string Active() { return Engine::SceneManager::GetActiveScene().name(); }

    TestSupport::LogCapture log;
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
};

// The title is requested during the wake-up but only becomes active a frame later: the first frame
// still shows the requested scene, the second shows the title.
TEST_F(SceneManagerTest, WakingWithoutMasterDataLoadsTheTitleSceneAfterTheManagersOwnWakeUp) {
    for (const char* scene : {"Home", "Gacha"}) {
        SCOPED_TRACE(scene);
        // The counter would otherwise still be 1 from Home when Gacha, whose manager does not
        // count, expects 0.
        RecordingSceneManager::ownWakeWork = 0;
        Engine::SceneManager::LoadScene(scene);
        Frame();
        EXPECT_EQ(Active(), scene);
        EXPECT_EQ(RecordingSceneManager::ownWakeWork, std::string(scene) == "Home" ? 1 : 0)
            << "the scene's own wake-up still runs in that frame";
        Frame();
        EXPECT_EQ(Active(), "Title");
        EXPECT_TRUE(Engine::Object::FindObjectOfType<TitleMarker>());
    }
}

TEST_F(SceneManagerTest, WithMasterDataTheBaseWakeUpDoesNothing) {
    StageOneIsThere();
    Engine::SceneManager::LoadScene("Home");
    // One frame more than the fallback to the title takes in the test above, so a late scene
    // change would be noticed.
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(Active(), "Home");
    EXPECT_EQ(RecordingSceneManager::ownWakeWork, 1);
}

TEST_F(SceneManagerTest, TheBackKeySceneActionIsRegisteredThroughTheAppLocator) {
    StageOneIsThere();
    Engine::SceneManager::LoadScene("Home");
    Frame();
    auto manager = Engine::Object::FindObjectOfType<RecordingSceneManager>();
    ASSERT_TRUE(manager);

    // Without the back-key services the scene still starts.
    manager->RegisterBackKeySceneAction();
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no back-key scene action"));

    // An app-wide locator holding a recording scene action in place of the real one.
    auto locator = ServiceLocator::Create<App::Locator>();
    auto action = std::make_shared<BackKeySceneAction>();
    locator->Register<Quarn::Common::IBackKeySceneActionManager>(action);
    manager->RegisterBackKeySceneAction();
    manager->UnRegisterBackKeySceneAction();
    EXPECT_EQ(action->calls, (std::vector<std::string>{"Register", "UnRegister"}));
    // The locator is app-wide, so it is taken out again before later tests look up services.
    locator->Dispose();
}

TEST_F(SceneManagerTest, ADirectlyStartedSceneRunsItsInitialisersOnceTheDeveloperRunnerIsDone) {
    StageOneIsThere();
    Engine::SceneManager::LoadScene("Home");
    Frame();
    auto manager = Engine::Object::FindObjectOfType<RecordingSceneManager>();
    ASSERT_TRUE(manager);

    // No factory is set yet, so the call only logs an error and starts nothing.
    manager->DebugSceneInitialize();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no developer start-up runner"));

    auto runner = std::make_shared<Runner>();
    // The factory hands out the same runner the test holds, so setting ready below reaches the one
    // being waited for.
    CommonSceneManager::AbstractSceneManager::SetDebugInitializeProcessorFactory([runner] { return runner; });
    auto holder = Engine::GameObject::Create("Initialisers");
    holder->AddComponent<FirstInitializer>();
    auto inactive = Engine::GameObject::Create("InactiveInitialiser");
    inactive->AddComponent<SecondInitializer>();
    // The trace still expects this object's initialiser, so being inactive does not exclude it.
    inactive->SetActive(false);

    manager->DebugSceneInitialize();
    // The start-up keeps waiting over several frames, and no initialiser may run before the runner
    // reports that it is done.
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_TRUE(Trace().empty()) << "the runner has not finished";
    runner->ready = true;
    // Leaves room for noticing the flag and for the frame that the first initialiser waits.
    for (int frame = 0; frame < 4; ++frame) Frame();
    // "first ends" stands before "second runs", so the initialisers run one after another, not
    // side by side.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first starts", "first ends", "second runs"}));
}

} // namespace
