/*
 * Tests how the battle's service locator comes and goes with the active scene. A scene is loaded
 * first, then the installer runs: in a battle scene it registers a locator holding the battle
 * services, elsewhere it logs an error and leaves nothing registered. Loading a non-battle scene
 * afterwards takes the locator away again. The provider, the scene registry and the battle data
 * controller are shared between tests, so the fixture prepares them before each test and resets
 * the locator and game speed after it.
 */
#include "src/Battle/Engine/Locator/Locator.h"

#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Event/IEventObserver.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/PlayMode/IPlayMode.h"
#include "src/Battle/Engine/PlayMode/IScreenSleep.h"
#include "src/Battle/Engine/Statistics/IStatistics.h"
#include "src/Battle/Engine/Time/IBattleSlowMotion.h"
#include "src/Battle/Engine/Time/UpdateType.h"
#include "src/Battle/Engine/Time/Updater.h"
#include "src/Battle/Engine/UnitData/IUnitDataProvider.h"
#include "src/Battle/Presentation/Translator/IBattleResultTranslator.h"
#include "tests/support/BattlePreferences.h"
#include "tests/support/BattleStageFixture.h"
#include "tests/support/LogCapture.h"

#include "engine/base/Exceptions.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using AppBattle::Locator;
using ServiceLocator::ServiceLocatorProvider;

class BattleLocatorTest : public ::testing::Test {
protected:
    // Scene registrations may outlast a single test, so a name is registered just once. The
    // callbacks are empty because these tests need a scene to be active, not its content.
    void SetUp() override {
        for (const char* name : {"Battle", "EventBattleScene", "QuestSelect", "Home"}) {
            if (!Engine::SceneManager::IsRegistered(name)) {
                Engine::SceneManager::RegisterScene(name, [](Engine::Scene) {});
            }
        }
        // The wave count, the stage timer and the judge read the hand-off's stage.
        BattleDataController::Instance().SetStage(
            TestSupport::MakeStage(1, Quarn::Domain::MasterModel::VictoryCondition::Assault),
            TestSupport::MakeEnemies({{1}}), nullptr, nullptr);
    }
    // A test may end with its locator still registered or with a changed game speed. Both would
    // leak into the next test through the shared provider and controller.
    void TearDown() override {
        ServiceLocatorProvider::UnRegister<ServiceLocator::IServiceLocator>();
        BattleDataController::Instance().SetGameSpeed(1.0f);
    }

    // Loading finishes over frames, so the clock and runtime are driven by hand for at most five
    // of them. The ASSERT leaves just this helper when it fails, not the calling test, which then
    // carries on in the old scene.
    void Load(const char* name) {
        auto operation = Engine::SceneManager::LoadSceneAsync(name);
        for (int frame = 0; frame < 5 && !operation->IsDone(); ++frame) {
            clock.Advance(1.0 / 60);
            runtime.Tick();
        }
        ASSERT_TRUE(operation->IsDone());
    }

    static std::shared_ptr<Locator> BattleLocator() { return ServiceLocatorProvider::Resolve<Locator>(); }

    TestSupport::BattlePreferences preferences;
    TestSupport::LogCapture log;
    Engine::ManualClock clock;
    // Holds on to `clock`, which therefore has to be declared before it.
    Engine::Runtime runtime{clock};
};

TEST_F(BattleLocatorTest, InstallRegistersTheBattleServicesOnceInABattleScene) {
    for (const char* scene : {"Battle", "EventBattleScene"}) {
        Load(scene);
        Locator::Installer::Install();
        // Keeping this shared pointer lets the test question the same locator object again after
        // the provider has dropped it.
        const auto locator = BattleLocator();
        ASSERT_NE(locator, nullptr) << scene;
        EXPECT_NE(ServiceLocatorProvider::Resolve<AppBattle::IAppBattleLocator>(), nullptr);

        const auto statistics = locator->Resolve<AppBattle::IStatistics>();
        const auto bus = locator->Resolve<AppBattle::IEventBus>();
        const auto observer = locator->Resolve<AppBattle::IEventObserver>();
        EXPECT_NE(statistics, nullptr);
        EXPECT_NE(locator->Resolve<AppBattle::PlayMode::IPlayMode>(), nullptr);
        EXPECT_NE(locator->Resolve<AppBattle::IScreenSleep>(), nullptr);
        EXPECT_NE(locator->Resolve<AppBattle::IBattleSlowMotion>(), nullptr);
        EXPECT_NE(locator->Resolve<AppBattle::IUnitDataProvider>(), nullptr);
        EXPECT_NE(locator->Resolve<Quarn::Domain::Battle::Translator::IBattleResultTranslator>(), nullptr);
        // One bus behind both sides.
        int heard = 0;
        auto subscription = bus->OnPause().Subscribe([&](Rx::Unit) { ++heard; });
        // Published on the observer's side and heard on the bus's side, which works only if the
        // two interfaces share their subjects.
        observer->PauseSubject().OnNext();
        EXPECT_EQ(heard, 1);

        // A second install in the same scene must keep the existing locator and its services, or
        // state already gathered, such as the statistics, would be lost.
        Locator::Installer::Install();
        EXPECT_EQ(BattleLocator(), locator);
        EXPECT_EQ(locator->Resolve<AppBattle::IStatistics>(), statistics);
        EXPECT_FALSE(log.Contains(Engine::LogType::Error, "シーンのみで有効です"));

        Load("QuestSelect");
        EXPECT_EQ(BattleLocator(), nullptr) << scene;
        // The object is still alive through the local pointer, but its services have been
        // released, so resolving throws instead of returning null.
        EXPECT_THROW(locator->Resolve<AppBattle::IStatistics>(), Engine::KeyNotFoundException);
    }
}

TEST_F(BattleLocatorTest, OutsideABattleSceneTheLocatorLogsAndIsDisposed) {
    Load("Home");
    Locator::Installer::Install();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Battleシーンのみで有効です。"));
    EXPECT_EQ(BattleLocator(), nullptr);
}

// Sets the game speed to 2 and compares it with the playing speed, which is 0 while the updater is
// idle. Once the battle scene is left, the playing speed equals the game speed again.
TEST_F(BattleLocatorTest, ThePlayingSpeedStopsWhileTheBattleStartUpdaterIsIdleAndFollowsAfterTheBattle) {
    Load("Battle");
    Locator::Installer::Install();
    // No scene manager yet: the BattleStart updater does not run (the battle
    // scene's tests follow it through the opening).
    BattleDataController::Instance().SetGameSpeed(2.0f);
    EXPECT_FALSE(BattleLocator()->Resolve<AppBattle::IUpdater>(AppBattle::UpdateType::BattleStart)->IsActive());
    EXPECT_FLOAT_EQ(BattleDataController::Instance().PlayingGameSpeed(), 0.0f);

    Load("QuestSelect");
    EXPECT_FLOAT_EQ(BattleDataController::Instance().PlayingGameSpeed(), BattleDataController::Instance().GameSpeed());
}

} // namespace
