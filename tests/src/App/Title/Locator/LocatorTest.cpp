#include "src/App/Title/Locator/Locator.h"

#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Title/Repository/ITitleCallVoices.h"
#include "src/App/Title/UseCase/ITitleCall.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Quarn::Application::Title::Locator::Locator;
using ServiceLocator::ServiceLocatorProvider;

// Every title locator the stand-in scene managers found right after installing.
std::vector<std::weak_ptr<Locator>>& Installed() {
    // Weak pointers, so the record shows whether a locator is still alive without keeping it
    // alive.
    static std::vector<std::weak_ptr<Locator>> s_Installed;
    return s_Installed;
}

// Stands in for the title scene manager: installs when it wakes, as the real one does.
class InstallingSceneManager final : public Engine::Component {
protected:
    void Awake() override {
        Locator::Installer::Install();
        // One entry is added for each waking, even when nothing was found: a null result becomes
        // an empty weak pointer, so the size still counts the installs tried.
        Installed().push_back(ServiceLocatorProvider::Resolve<Locator>());
    }
};

class TitleLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Installed().clear();
        // Both scenes run the same builder, so only the scene's name can make their results
        // differ.
        for (const char* name : {"Title", "Home"}) {
            Engine::SceneManager::RegisterScene(name, [](Engine::Scene) {
                Engine::GameObject::Create("SceneManager")->AddComponent<InstallingSceneManager>();
            });
        }
        Engine::SceneManager::RegisterScene("TipsOverlay", [](Engine::Scene) {});
    }
    void TearDown() override {
        // The runtime goes first, while the clock, the log capture and the provider's entries
        // still exist.
        runtime.reset();
        ServiceLocatorProvider::UnRegister<ServiceLocator::IServiceLocator>();
        Installed().clear();
    }

    void Load(const char* name, Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single) {
        Engine::SceneManager::LoadScene(name, mode);
        // The frame after the request lets the load take effect before the test looks at the
        // result.
        clock.Advance(1.0 / 60);
        runtime->Tick();
    }

    // How many title locators the provider lists: the one it finds, and after
    // taking that one out, none further. Leaves the provider as it was.
    static int LiveTitleLocators() {
        std::vector<std::shared_ptr<Locator>> found;
        // The provider returns one locator at a time, so each is taken out until none is found.
        // The vector holds them meanwhile, so that they survive to be registered again.
        while (auto locator = ServiceLocatorProvider::Resolve<Locator>()) {
            found.push_back(locator);
            ServiceLocatorProvider::UnRegister(*locator);
        }
        for (const auto& locator : found) ServiceLocatorProvider::Register(locator);
        return static_cast<int>(found.size());
    }

    TestSupport::LogCapture log;
    // Must stay declared before the runtime, which runs on this clock, so that it is also
    // destroyed after it.
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime = std::make_unique<Engine::Runtime>(clock);
};

TEST_F(TitleLocatorTest, TwoInstallsInTheTitleSceneLeaveOneLocator) {
    Load("Title");
    ASSERT_EQ(Installed().size(), 1u);
    const auto first = Installed().front().lock();
    ASSERT_TRUE(first);
    const auto voices = first->Resolve<Quarn::Domain::Title::Repository::ITitleCallVoices>();
    const auto call = first->Resolve<Quarn::Domain::Title::UseCase::ITitleCall>();
    ASSERT_TRUE(voices && call);

    // Both calls must leave the first locator and its services in place, which the pointer
    // comparisons show; the text passed to the second call changes nothing.
    Locator::Installer::Install();
    Locator::Installer::Install("{\"ignored\":true}");
    EXPECT_EQ(ServiceLocatorProvider::Resolve<Locator>(), first);
    EXPECT_EQ(LiveTitleLocators(), 1);
    EXPECT_EQ(first->Resolve<Quarn::Domain::Title::Repository::ITitleCallVoices>(), voices) << "one of each service";
    EXPECT_EQ(first->Resolve<Quarn::Domain::Title::UseCase::ITitleCall>(), call);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(TitleLocatorTest, ReloadingTheTitleSceneLeavesExactlyTheNewScenesLocator) {
    Load("Title");
    Load("Title");
    Load("Title");
    ASSERT_EQ(Installed().size(), 3u);
    const auto live = ServiceLocatorProvider::Resolve<Locator>();
    ASSERT_TRUE(live);
    EXPECT_EQ(Installed().back().lock(), live) << "the locator of the scene loaded last";
    // The first entry is either expired, and so null, or another object; in both cases it differs
    // from the live locator.
    EXPECT_NE(Installed().front().lock(), live) << "each load builds its own";
    EXPECT_EQ(LiveTitleLocators(), 1);
}

TEST_F(TitleLocatorTest, OnlyATitleSceneUnloadEndsIt) {
    Load("Title");
    const auto locator = ServiceLocatorProvider::Resolve<Locator>();
    ASSERT_TRUE(locator);

    // An additive load keeps the title scene loaded, so the unload that follows concerns the
    // overlay alone.
    Load("TipsOverlay", Engine::LoadSceneMode::Additive);
    const auto unload = Engine::SceneManager::UnloadSceneAsync("TipsOverlay");
    ASSERT_TRUE(unload);
    // Unloading completes over frames; the limit keeps a stuck unload from hanging the test, and
    // the assertion after the loop reports it.
    for (int frame = 0; frame < 5 && !unload->IsDone(); ++frame) {
        clock.Advance(1.0 / 60);
        runtime->Tick();
    }
    ASSERT_TRUE(unload->IsDone());
    EXPECT_EQ(ServiceLocatorProvider::Resolve<Locator>(), locator) << "an overlay's unload leaves it";

    // A single load replaces the title scene. The Home scene tries an install of its own as well,
    // so the null result also shows that this left nothing behind. The test still holds its own
    // pointer, so it is the registration that is checked, not the object's destruction.
    Load("Home");
    EXPECT_EQ(ServiceLocatorProvider::Resolve<Locator>(), nullptr) << "the title scene's unload ends it";
}

TEST_F(TitleLocatorTest, AnInstallOutsideTheTitleSceneLeavesNoLocator) {
    Load("Home");
    // The component did wake and try to install, so the missing locator is not due to a scene that
    // never ran.
    ASSERT_EQ(Installed().size(), 1u);
    EXPECT_TRUE(Installed().front().expired() || !Installed().front().lock());
    EXPECT_EQ(ServiceLocatorProvider::Resolve<Locator>(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Titleシーンのみで有効です。"));
}

} // namespace
