/*
 * Tests the battle's play mode switches and the screen sleep that depends on one of them. A switch
 * writes its value to the stored configuration before it notifies subscribers; the fast switch
 * also sets the game speed in the battle data controller. Because the setting is stored, a new
 * PlayMode picks it up again. ScreenSleep finds the play mode through a locator and holds the
 * screen awake while auto sortie is on, until the battle scene is left. Configuration and
 * controller are singletons, so tests share their state.
 */
#include "src/Battle/Engine/PlayMode/PlayMode.h"

#include "src/App/ServiceLocator/ServiceLocatorBase.h"
#include "src/Battle/Engine/Configs/PlayModeConfig.h"
#include "src/Battle/Engine/HandOff/BattleDataController.h"
#include "src/Battle/Engine/PlayMode/ScreenSleep.h"
#include "tests/support/BattlePreferences.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using AppBattle::Configs::PlayModeConfig;
using AppBattle::PlayMode::IPlayMode;
using AppBattle::PlayMode::PlayMode;

class PlayModeTest : public ::testing::Test {
protected:
    // Speed and slow mode live in the shared controller and would otherwise reach the next test,
    // including one that failed halfway.
    ~PlayModeTest() override {
        BattleDataController::Instance().SetGameSpeed(1.0f);
        BattleDataController::Instance().slowMode = false;
    }

    static float GameSpeed() { return BattleDataController::Instance().GameSpeed(); }

    TestSupport::BattlePreferences preferences;
};

TEST_F(PlayModeTest, EachSwitchStoresItsValueThenSendsIt) {
    PlayMode playMode;
    std::vector<bool> sent;
    auto a = playMode.AutoSortie().OnSwitched().Subscribe([&](bool on) { sent.push_back(on); });
    auto b = playMode.AutoStrategy().OnSwitched().Subscribe([&](bool on) {
        // Checked inside the callback, so it proves the order: the configuration already holds the
        // new value when subscribers hear of it.
        EXPECT_EQ(PlayModeConfig::Instance().IsAutoStrategy(), on);
        // Stored inverted so the two switches can be told apart: both are turned on, giving true
        // from the first and false from this one.
        sent.push_back(!on);
    });
    playMode.AutoSortie().Switch(true);
    playMode.AutoStrategy().Switch(true);
    EXPECT_TRUE(playMode.AutoSortie().On());
    EXPECT_TRUE(PlayModeConfig::Instance().IsAutoSortie());
    EXPECT_TRUE(playMode.AutoStrategy().On());
    EXPECT_EQ(sent, (std::vector<bool>{true, false}));
}

TEST_F(PlayModeTest, FastModeSetsTheGameSpeedAndCarriesIntoTheNextBattle) {
    {
        PlayMode battle;
        EXPECT_FLOAT_EQ(GameSpeed(), 1.0f);
        battle.FastPlay().Switch(true);
        EXPECT_TRUE(battle.FastPlay().On());
        EXPECT_FLOAT_EQ(GameSpeed(), 2.0f);
    }
    // Puts the shared speed back to 1 between the two battles, so the 2 seen below must come from
    // the new PlayMode applying the stored setting and not from a left-over value.
    BattleDataController::Instance().SetGameSpeed(1.0f);
    PlayMode next;
    EXPECT_TRUE(next.FastPlay().On());
    EXPECT_FLOAT_EQ(GameSpeed(), 2.0f);
    next.FastPlay().Switch(false);
    EXPECT_FLOAT_EQ(GameSpeed(), 1.0f);
}

// Slow mode overrides what GameSpeed returns without losing the value beneath it. The switch sets
// 2 while 0.1 is shown, and the 2 appears once slow mode ends.
TEST_F(PlayModeTest, FastModeSwitchedDuringASlowMotionShowsOnlyAfterIt) {
    PlayMode playMode;
    BattleDataController::Instance().slowMode = true;
    playMode.FastPlay().Switch(true);
    EXPECT_FLOAT_EQ(GameSpeed(), 0.1f);
    BattleDataController::Instance().slowMode = false;
    EXPECT_FLOAT_EQ(GameSpeed(), 2.0f);
}

class ScreenSleepTest : public PlayModeTest {
protected:
    void SetUp() override {
        for (const char* name : {"Battle", "QuestSelect"}) {
            if (!Engine::SceneManager::IsRegistered(name)) {
                Engine::SceneManager::RegisterScene(name, [](Engine::Scene) {});
            }
        }
        // The battle scene has to be active, and the play mode registered, before a test builds
        // its ScreenSleep from the locator.
        Load("Battle");
        locator->Register<IPlayMode>(playMode);
    }

    // Steps the runtime by hand for at most five frames until the scene is in place.
    void Load(const char* name) {
        auto operation = Engine::SceneManager::LoadSceneAsync(name);
        for (int frame = 0; frame < 5 && !operation->IsDone(); ++frame) {
            clock.Advance(1.0 / 60);
            runtime.Tick();
        }
        ASSERT_TRUE(operation->IsDone());
    }

    static int SleepTimeout() { return Engine::Application::SleepTimeoutSeconds(); }

    Engine::ManualClock clock;
    Engine::Runtime runtime{clock};
    std::shared_ptr<ServiceLocator::ServiceLocatorBase<>> locator =
        std::make_shared<ServiceLocator::ServiceLocatorBase<>>();
    std::shared_ptr<PlayMode> playMode = std::make_shared<PlayMode>();
};

TEST_F(ScreenSleepTest, TheScreenStaysAwakeWhileAutoSortieIsOn) {
    // Built with auto sortie off, so the system setting stays until the switch below is heard.
    auto sleep = std::make_unique<AppBattle::ScreenSleep>(*locator);
    EXPECT_EQ(SleepTimeout(), Engine::SleepTimeout::SystemSetting);
    playMode->AutoSortie().Switch(true);
    EXPECT_EQ(SleepTimeout(), Engine::SleepTimeout::NeverSleep);
    playMode->AutoSortie().Switch(false);
    EXPECT_EQ(SleepTimeout(), Engine::SleepTimeout::SystemSetting);
}

TEST_F(ScreenSleepTest, BuiltWithAutoSortieOnAndLeavingTheBattleRestoresTheSystemSetting) {
    // Written straight to the configuration, so no switch event is sent. ScreenSleep must
    // therefore read the present state when it is built; waiting for an event would leave the
    // screen free to sleep.
    PlayModeConfig::Instance().SetIsAutoSortie(true);
    auto sleep = std::make_unique<AppBattle::ScreenSleep>(*locator);
    EXPECT_EQ(SleepTimeout(), Engine::SleepTimeout::NeverSleep);
    // The battle's services go with its scene, before the next scene is active.
    sleep.reset();
    Load("QuestSelect");
    EXPECT_EQ(SleepTimeout(), Engine::SleepTimeout::SystemSetting);
    // Only the first scene change after the battle is watched.
    Engine::Application::SetSleepTimeoutSeconds(30);
    Load("Battle");
    // The 30 set by the test survives this second scene change. A watch still in place would have
    // written the system setting over it.
    EXPECT_EQ(SleepTimeout(), 30);
}

} // namespace
