// The back key on a live runtime: the key held through engine input, the
// services the app-wide locator registers, the tutorial asked through a
// recording tutorial system, the questions opened on a recording modal system,
// and the scene changes seen on the scene transition.

#include "tests/support/LogCapture.h"

#include "src/App/Locator/Locator.h"
#include "src/App/SceneManager/SceneTransition.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Text/GameStrings.h"
#include "src/Application/Tutorial/ITutorialSystem.h"
#include "src/Application/Tutorial/Locator/Locator.h"
#include "src/Common/BackKeyEventHandler.h"
#include "src/Common/BackKeyManager.h"
#include "src/Common/DummyBackKeyEventHandler.h"
#include "src/Common/DummyBackKeyManager.h"
#include "src/Common/DummyBackKeySceneActionManager.h"
#include "src/Common/IBackKeySceneActionManager.h"
#include "src/Common/Modal/IModalSystem.h"
#include "src/Common/Modal/ModalYesNo.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/services/Application.h"
#include "engine/services/Toast.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Quarn::Common;
using Key = GameStrings::Key;

// The tutorial counts as ended by default, so the key works in every test that does not change
// this.
class RecordingTutorial final : public Quarn::Application::Tutorial::ITutorialSystem {
public:
    bool ended = true;
    bool IsEnded() override { return ended; }
    bool IsPlaying() override { return false; }
};

// Keeps the parameters of what it is asked to open.
class RecordingModalSystem final : public Modal::IModalSystem {
public:
    // Keeps the parameters without building a dialog, so a test answers a question by calling its
    // actions directly.
    void Open(std::shared_ptr<Modal::Parameters> parameters, bool) override { opened.push_back(parameters); }
    bool Exists(const std::type_info&) override { return false; }
    // Entries are not removed when a question is answered, so this stays true after the first one.
    bool Any() override { return !opened.empty(); }
    Engine::Handle<Modal::ModalBase> GetModal(const std::type_info&) override { return {}; }

    // Null when nothing was opened or when the newest entry is not a yes/no question. The pointer
    // is owned by the list and is good only as long as the entry stays there.
    Modal::ModalYesNo::Parameters* LastQuestion() const {
        return opened.empty() ? nullptr : dynamic_cast<Modal::ModalYesNo::Parameters*>(opened.back().get());
    }

    std::vector<std::shared_ptr<Modal::Parameters>> opened;
};

class BackKeyTest : public ::testing::Test {
protected:
    // The order matters: the runtime comes first, then the input source and the scenes, then the
    // locators whose services the tests resolve. The frame at the end gives the new objects their
    // first tick before a test begins.
    void SetUp() override {
        runtime = std::make_unique<Engine::Runtime>(clock);
        Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
        input = std::make_shared<Engine::InputSource>();
        Engine::Input::SetSource(input);
        for (const char* name : {"Title", "Home", "Gacha", "Battle"}) {
            // The scenes are empty; the tests need only their names, which decide what the key
            // does.
            Engine::SceneManager::RegisterScene(name, [](const Engine::Scene&) {});
        }
        // The app-wide locator with the back-key services as Install registers
        // them, and the recording modal system in place of the real one.
        appLocator = ServiceLocator::Create<App::Locator>();
        appLocator->Register<Modal::IModalSystem>(modal);
        App::Locator::RegisterBackKeyManagementOnAndroid(*appLocator);
        tutorialLocator = ServiceLocator::Create<Quarn::Application::Tutorial::Locator::Locator>();
        tutorialLocator->Register<Quarn::Application::Tutorial::ITutorialSystem>(tutorial);
        manager = appLocator->Resolve<IBackKeyManager>();
        sceneAction = appLocator->Resolve<IBackKeySceneActionManager>();
        transition = SceneTransition::Instance();
        Frame();
    }
    // Takes things down in reverse, with the services disposed while the runtime still exists. One
    // test has already dropped the tutorial locator, hence the check, and another has already
    // disposed the app-wide one, so its Dispose has to bear a second call.
    void TearDown() override {
        if (tutorialLocator) tutorialLocator->Dispose();
        appLocator->Dispose();
        Engine::Input::SetSource(nullptr);
        runtime.reset();
    }

    void Frame(double seconds = 0.1) {
        clock.Advance(seconds);
        runtime->Tick();
    }
    // Runs a frame after the load, so that the new scene is in place before the next key press.
    void EnterScene(const char* name) {
        Engine::SceneManager::LoadScene(name);
        Frame();
    }
    // One press: down for a frame, then up.
    void Press() {
        input->KeyDown(Engine::KeyCode::Escape);
        Frame();
        input->KeyUp(Engine::KeyCode::Escape);
        // The key repeats at most once a second. Without this long frame the next press would fall
        // inside that second and be ignored.
        Frame(1.1); // past the throttle
    }
    // Registers an action that notes its name when run. The returned handle is needed to remove
    // the entry again, and the name is copied because the action outlives this call.
    std::shared_ptr<IBackKeyAction> Entry(BackKeyActionType type, std::string name) {
        return manager->RegisterAction(type, [this, name](const IBackKeyAction&) { ran.push_back(name); });
    }

    // Declared before the runtime, which is built on it and so must go first.
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    std::shared_ptr<Engine::InputSource> input;
    std::shared_ptr<RecordingModalSystem> modal = std::make_shared<RecordingModalSystem>();
    std::shared_ptr<RecordingTutorial> tutorial = std::make_shared<RecordingTutorial>();
    std::shared_ptr<App::Locator> appLocator;
    std::shared_ptr<Quarn::Application::Tutorial::Locator::Locator> tutorialLocator;
    std::shared_ptr<IBackKeyManager> manager;
    std::shared_ptr<IBackKeySceneActionManager> sceneAction;
    Engine::Handle<SceneTransition> transition;
    // The names of the entries that ran, in order; tests that reuse it clear it or count on from
    // what is there.
    std::vector<std::string> ran;
    TestSupport::LogCapture log;
};

TEST_F(BackKeyTest, TheNewestEntryOfTheMostImportantKindRuns) {
    EnterScene("Home");
    struct Case {
        const char* what;
        std::vector<std::pair<BackKeyActionType, std::string>> entries;
        std::optional<std::string> runs;
    };
    // Together the cases fix the order of importance: CloseModal, ShowModal, LoadScene, AppQuit.
    // Age decides only within one kind, so in the case with two dialogs "second" wins over
    // "first", and the scene's entry registered between them has no effect.
    const std::vector<Case> cases = {
        {"nothing registered", {}, std::nullopt},
        {"the scene's entry alone", {{BackKeyActionType::LoadScene, "scene"}}, "scene"},
        {"pause before the scene",
         {{BackKeyActionType::LoadScene, "scene"}, {BackKeyActionType::ShowModal, "pause"}},
         "pause"},
        {"a dialog before pause",
         {{BackKeyActionType::ShowModal, "pause"}, {BackKeyActionType::CloseModal, "dialog"}},
         "dialog"},
        {"the newest of two dialogs",
         {{BackKeyActionType::CloseModal, "first"},
          {BackKeyActionType::LoadScene, "scene"},
          {BackKeyActionType::CloseModal, "second"}},
         "second"},
        {"quit goes last", {{BackKeyActionType::AppQuit, "quit"}, {BackKeyActionType::LoadScene, "scene"}}, "scene"},
    };
    for (const Case& c : cases) {
        ran.clear();
        std::vector<std::shared_ptr<IBackKeyAction>> handles;
        for (const auto& [type, name] : c.entries) handles.push_back(Entry(type, name));
        Press();
        if (c.runs) {
            EXPECT_EQ(ran, std::vector<std::string>{*c.runs}) << c.what;
        } else {
            EXPECT_TRUE(ran.empty()) << c.what;
        }
        // Removes the entries, so that the next case starts with an empty manager.
        for (const auto& handle : handles) manager->UnRegisterAction(handle);
    }
}

TEST_F(BackKeyTest, AnEntryIsToldItselfAndAnEmptyActionSwallowsTheKey) {
    EnterScene("Home");
    const IBackKeyAction* told = nullptr;
    const auto entry =
        manager->RegisterAction(BackKeyActionType::CloseModal, [&](const IBackKeyAction& self) { told = &self; });
    Press();
    // The action receives the very object that was returned on registration, so it can remove its
    // own entry.
    EXPECT_EQ(told, entry.get());
    manager->UnRegisterAction(entry);
    manager->UnRegisterAction(entry); // twice does nothing

    const auto pause = Entry(BackKeyActionType::ShowModal, "pause");
    // An entry with an empty action still takes its place in the order. It wins over pause and
    // does nothing, and the key does not fall through to the next entry.
    const auto silent = manager->RegisterAction(BackKeyActionType::CloseModal, {});
    Press();
    EXPECT_TRUE(ran.empty()) << "a dialog without an outside-touch behaviour swallows the key";
    manager->UnRegisterAction(silent);
    // With the silent entry gone the same press reaches pause, which shows that it was only
    // covered.
    Press();
    EXPECT_EQ(ran, std::vector<std::string>{"pause"});
}

TEST_F(BackKeyTest, AHeldKeyFiresAtOnceAndThenEverySecondEvenWhenTheGameIsPaused) {
    const auto handler = appLocator->Resolve<IBackKeyEventHandler>();
    std::vector<int> frames;
    auto events =
        handler->OnBackKeyEvent().Subscribe([&] { frames.push_back(static_cast<int>(Engine::Time::FrameCount())); });
    // With the scale at 0 scaled time stands still, so the repeats below can come only from
    // unscaled time.
    Engine::Time::SetTimeScale(0.0f);
    input->KeyDown(Engine::KeyCode::Escape);
    // The key goes down between ticks, so the next tick is the first that can see it.
    const int first = static_cast<int>(Engine::Time::FrameCount()) + 1;
    for (int i = 0; i < 25; ++i) Frame(0.1); // 2.5 s held
    input->KeyUp(Engine::KeyCode::Escape);
    Frame(0.1);
    Frame(0.1);
    // Ten frames of 0.1 s make the one-second interval. In 2.5 s that gives the press itself and
    // two repeats; a third would need 3 s.
    EXPECT_EQ(frames, (std::vector<int>{first, first + 10, first + 20}));
    // The time scale is global engine state, so it is put back before going on.
    Engine::Time::SetTimeScale(1.0f);

    // Disposing the app-wide locator stops the handler first.
    appLocator->Dispose();
    frames.clear();
    input->KeyDown(Engine::KeyCode::Escape);
    // 1.5 s is long enough for both an immediate event and one repeat, and neither comes.
    for (int i = 0; i < 15; ++i) Frame(0.1);
    EXPECT_TRUE(frames.empty());
    events.Dispose();
}

TEST_F(BackKeyTest, BeforeTheTutorialEndsTheKeyOnlyShowsTheNoticeOutsideTheTitle) {
    tutorial->ended = false;
    // Registered as the most important kind, so only the tutorial check can keep it from running.
    // It stays registered through the scene changes below.
    const auto dialog = Entry(BackKeyActionType::CloseModal, "dialog");
    EnterScene("Home");
    Press();
    EXPECT_TRUE(ran.empty());
    ASSERT_FALSE(Engine::Toast::History().empty());
    EXPECT_EQ(Engine::Toast::History().back(), BackKeyManager::CANT_USE_IN_TUTORIAL_MSG);

    EnterScene("Title");
    Press();
    EXPECT_EQ(ran, std::vector<std::string>{"dialog"}) << "the title takes the key";

    // Without a tutorial locator the tutorial counts as not ended.
    tutorial->ended = true;
    tutorialLocator->Dispose();
    tutorialLocator.reset();
    EnterScene("Gacha");
    const auto shown = Engine::Toast::History().size();
    Press();
    EXPECT_EQ(Engine::Toast::History().size(), shown + 1);
    // Still only the entry from the title, so the press in this scene ran nothing.
    EXPECT_EQ(ran.size(), 1u);
    manager->UnRegisterAction(dialog);
}

TEST_F(BackKeyTest, TheSceneEntryAsksInTheTitleAndHomeGoesHomeElsewhereAndIsAbsentInBattle) {
    EnterScene("Title");
    sceneAction->Register();
    Press();
    auto* quit = modal->LastQuestion();
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->Title, GameStrings::GetString(Key::ConfirmModalTitle));
    EXPECT_EQ(quit->Message, GameStrings::GetString(Key::ConfirmModalMessageAppQuit));
    EXPECT_TRUE(quit->IsTouchableOutArea) << "the back key on the question answers No";
    // No action is attached to No, so declining just leaves the player in the title.
    EXPECT_FALSE(quit->NoAction);
    quit->YesAction();
    EXPECT_TRUE(Engine::Application::QuitRequested());

    EnterScene("Home");
    // The entry is not registered again after the scene change, yet the question is now the one
    // for Home, so the scene is looked at when the key is pressed.
    Press();
    auto* back = modal->LastQuestion();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Message, GameStrings::GetString(Key::ConfirmModalMessageTitleBack));
    EXPECT_EQ(modal->opened.size(), 2u);
    back->YesAction();
    // Only the answer starts the change of scene; the target is known at once, while the fade
    // takes further frames.
    EXPECT_EQ(transition->GetSceneName(), "Title");
    EXPECT_TRUE(transition->IsFading());
    sceneAction->UnRegister();
    // Waits for the fade to finish, at most 100 frames or 10 s, so that it does not interfere with
    // the change tested next.
    for (int i = 0; i < 100 && transition->IsFading(); ++i) Frame();
    ASSERT_FALSE(transition->IsFading());

    EnterScene("Gacha");
    sceneAction->Register();
    Press();
    EXPECT_EQ(modal->opened.size(), 2u) << "no question outside the title and home";
    EXPECT_EQ(transition->GetSceneName(), "Home");
    sceneAction->UnRegister();
    sceneAction->UnRegister(); // twice does nothing

    EnterScene("Battle");
    sceneAction->Register();
    // Register adds no entry in this scene, and the earlier one was removed above, so the manager
    // is empty.
    EXPECT_EQ(static_cast<BackKeyManager&>(*manager).Count(), 0u) << "the battle's pause button has the key";
}

TEST_F(BackKeyTest, AnOpenDialogAnswersTheKeyBeforeTheSceneTheNewestFirstUntilItIsGone) {
    EnterScene("Gacha");
    // The scene's entry is registered before the dialogs and has to wait until both are gone.
    sceneAction->Register();
    std::vector<std::string> answers;
    const auto openQuestion = [&](const std::string& name) {
        // Builds real dialogs directly, past the recording modal system, because here their own
        // registration with the manager is under test. The last argument allows an answer by
        // touching outside, which is what lets the back key answer No.
        const auto dialog = Engine::GameObject::Create(name)->AddComponent<Modal::ModalYesNo>();
        dialog->Initialize(std::make_shared<Modal::ModalYesNo::Parameters>(
            name, "?", [] {}, [&answers, name] { answers.push_back(name + " no"); }, true));
        return dialog;
    };
    const auto first = openQuestion("first");
    const auto second = openQuestion("second");
    Frame(); // the dialogs' first frame registers their entries

    Press();
    EXPECT_EQ(answers, std::vector<std::string>{"second no"});
    Frame(); // a dialog without a window closes at once and goes at the end of the frame
    // The handle turns false once its object is destroyed, so this checks that the dialog is
    // really gone and not merely hidden.
    EXPECT_FALSE(second);
    Press();
    EXPECT_EQ(answers, (std::vector<std::string>{"second no", "first no"}));
    Frame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(transition->IsFading()) << "the scene's entry has not run yet";

    Press();
    EXPECT_EQ(transition->GetSceneName(), "Home") << "with the dialogs gone the scene's entry runs";
    sceneAction->UnRegister();
    // Only the scene's entry was removed by hand, so a count of 0 shows that the dialogs removed
    // their own.
    EXPECT_EQ(static_cast<BackKeyManager&>(*manager).Count(), 0u);
}

TEST(BackKeyDummies, DoNothing) {
    DummyBackKeyEventHandler handler;
    EXPECT_FALSE(handler.OnBackKeyEvent());
    handler.Dispose();
    DummyBackKeyManager manager;
    const auto handle = manager.RegisterAction(BackKeyActionType::CloseModal, [](const IBackKeyAction&) {});
    EXPECT_EQ(handle, nullptr);
    manager.UnRegisterAction(handle);
    DummyBackKeySceneActionManager scene;
    scene.Register();
    scene.UnRegister();
}

} // namespace
