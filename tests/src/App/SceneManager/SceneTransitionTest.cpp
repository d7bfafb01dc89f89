// Scene changes on a live runtime with a manual clock: the wait for the request
// connector (against a loopback server), the cover, the faded actions, the
// six-frame clean-up, the temporary bundles kept and released, the initialiser,
// the additive story scene, the title restart, the mended failure paths, and 50
// round trips that leave nothing behind.

#include "tests/src/Api/Client/RecordingAnalytics.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSettings.h"

#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/Api/Connector/APIConnector.h"
#include "src/App/Fade/FadeManager.h"
#include "src/App/GlobalData/GlobalData.h"
#include "src/App/SceneManager/AbstractSceneManager.h"
#include "src/App/SceneManager/ISceneInitializer.h"
#include "src/App/SceneManager/SceneTransition.h"
#include "src/App/ServiceLocator/ServiceLocatorBase.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"
#include "src/App/Settings/Settings.h"
#include "src/App/Sound/SoundManager.h"
#include "src/Common/Effect/EffectSystem.h"
#include "src/Common/Sprite/SpriteReferenceSerializer.h"
#include "src/Data/AssetBundle/AssetManager.h"
#include "src/Data/AssetBundle/BundleDescrambler.h"
#include "src/Data/Template/SceneObjectManager.h"

#include "engine/assets/AssetBundleWriter.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using eSceneName = SceneTransition::eSceneName;

// What the scenes' components did, in order.
std::vector<std::string>& Journal() {
    // Outlives the scenes that write to it, so entries from a scene that has gone can still be
    // checked.
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

// A scene's initialiser: notes its scene, waits `frames` frames, and throws
// when told to.
class RecordingInitializer final : public Engine::Component, public ISceneInitializer {
public:
    // These two settings are static because the components are created inside the scene builder,
    // where a test cannot reach them beforehand.
    static inline int frames = 0;
    static inline bool throws = false;

    // Scene name and settings are read here, at the start, and passed by value.
    Engine::Routine Initialize() override { return Run(gameObject()->scene().name(), frames, throws); }

private:
    // The parameters are copied into the coroutine and the function is static, so it needs nothing
    // from the component once it has started.
    static Engine::Routine Run(std::string scene, int wait, bool fail) {
        Journal().push_back("init " + scene);
        for (int i = 0; i < wait; ++i) co_await Engine::NextFrame{};
        // Thrown after the wait and before the closing entry: a failed run leaves "init" without
        // "init done".
        if (fail) throw Engine::InvalidOperationException("initialiser failed");
        Journal().push_back("init done " + scene);
    }
};

// A scene's own locator, entered when the scene wakes and left when it goes, as
// the scene installers do.
class SceneLocator final : public ServiceLocator::ServiceLocatorBase<> {
public:
    // Every scene locator made; the provider holds the live ones.
    static std::vector<std::weak_ptr<SceneLocator>>& Made() {
        // Weak references, so that the bookkeeping does not itself keep alive the locators whose
        // release is being checked.
        static std::vector<std::weak_ptr<SceneLocator>> s_Made;
        return s_Made;
    }
    static std::size_t Alive() {
        // A locator counts as alive while someone still owns it, so one left behind with the
        // provider would be counted.
        return static_cast<std::size_t>(
            std::count_if(Made().begin(), Made().end(), [](const auto& made) { return !made.expired(); }));
    }
};

// Stands for what a real scene brings along, a locator and a subscription, both of which must end
// with the scene.
class SceneServices final : public Engine::Component {
public:
    // How many scene subscriptions heard the last announcement.
    static inline int heard = 0;

protected:
    void Awake() override {
        m_locator = ServiceLocator::Create<SceneLocator>();
        SceneLocator::Made().push_back(m_locator);
        // The transition outlives the scene, so the subscription is tied to this component;
        // without that, each scene that has gone would still add to heard.
        SceneTransition::Instance()->preLoadLevel().Subscribe([](const eSceneName&) { ++heard; }).AddTo(*this);
    }
    void OnDestroy() override {
        // Disposed before the own reference is dropped, as the provider holds the locator as well
        // and resetting the pointer alone would not release it.
        m_locator->Dispose();
        m_locator.reset();
    }

private:
    std::shared_ptr<SceneLocator> m_locator;
};

// A scene manager that woke without master data: the base loads the title
// straight through the engine.
class FallbackSceneManager final : public CommonSceneManager::AbstractSceneManager {};

std::shared_ptr<Engine::Sprite> MakeSprite() {
    // 2 × 2 pixels of four bytes each make the 16 bytes, all at full value.
    auto texture = std::make_shared<Engine::Texture2D>("picture", 2, 2, std::vector<std::uint8_t>(16, 255));
    return std::make_shared<Engine::Sprite>("picture", texture, Engine::SpriteRect{0, 0, 2, 2});
}

// Every scene of the tests: a main camera, a canvas with a picture, the scene's
// services and its initialiser.
void BuildScene(const Engine::Scene&) {
    // The story scene test looks this object up by name and expects it to be switched off while
    // another scene lies on top.
    Engine::GameObject::Create("Main Camera");
    const auto canvas = Engine::GameObject::Create<Engine::RectTransform>("Canvas");
    Engine::GameObject::Create<Engine::RectTransform>("Picture", canvas->transform())
        ->AddComponent<Engine::Image>()
        ->SetSprite(MakeSprite());
    // Sprite references that bind only when asked: one on an inactive object
    // beneath the canvas, one outside it.
    const auto hidden = Engine::GameObject::Create<Engine::RectTransform>("Hidden", canvas->transform());
    hidden->AddComponent<Engine::Image>();
    hidden->AddComponent<SpriteReferenceSerializer>()->AutoBind = false;
    hidden->SetActive(false);
    // Has no canvas above it, so it shows that binding the references reaches only what is beneath
    // the canvas.
    const auto outside = Engine::GameObject::Create("Outside");
    outside->AddComponent<Engine::Image>();
    outside->AddComponent<SpriteReferenceSerializer>()->AutoBind = false;
    Engine::GameObject::Create("Services")->AddComponent<SceneServices>();
    // Each scene gets an initialiser, so an entry missing from the journal means that it was not
    // run, not that it was not there.
    Engine::GameObject::Create("SceneManager")->AddComponent<RecordingInitializer>();
}

// Sets up a live runtime with a scene already open. A test starts a change on the transition and
// then pumps frames, since the change advances only when the runtime ticks.
class SceneTransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep tests that run in parallel from sharing a folder.
        m_folder = std::filesystem::temp_directory_path() /
                   ("quarn-transition-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "persistent");
        // Set before a test stores bundles, so that their files land in the test's own folder.
        Engine::DataPaths::SetPersistentDataPath((m_folder / "persistent").string());
        App::Settings::Install(TestSupport::BuildSettingsWith({}));
        m_store = std::make_unique<Engine::PreferenceStore>((m_folder / "preferences.db").string());
        Engine::PlayerPrefs::Bind(m_store.get());
        AnalyticsLogsSender::SetSender(analytics);
        // The journal, the locator list and the initialiser's settings are static and may still
        // hold what an earlier test left.
        Journal().clear();
        SceneLocator::Made().clear();
        RecordingInitializer::frames = 0;
        RecordingInitializer::throws = false;

        runtime = std::make_unique<Engine::Runtime>(clock, Engine::RuntimeOptions{QUARN_RESOURCES_DIR});
        for (const char* name : {"Title", "Home", "Gacha", "Scenario", "Battle"}) {
            Engine::SceneManager::RegisterScene(name, BuildScene);
        }
        // Like the other scenes, but with a manager that finds no master data when it wakes and
        // loads the title by itself.
        Engine::SceneManager::RegisterScene("Shop", [](const Engine::Scene& scene) {
            BuildScene(scene);
            Engine::GameObject::Create("Fallback")->AddComponent<FallbackSceneManager>();
        });
        FadeManager::RegisterTemplate();
        // The cover has to exist before the first change, as Covered and the fading both go
        // through the fade manager.
        Engine::Instantiate(Engine::Templates::Find(FadeManager::TemplatePath));
        transition = SceneTransition::Instance();
        // Opened through the engine and not through the transition, so the transition has no
        // previous scene at the start of a test.
        Engine::SceneManager::LoadScene("Home");
        Frame();
        Frame();
        // Drops what opening the first scene noted, so the tests see only entries of their own
        // changes.
        Journal().clear();
    }

    void TearDown() override {
        // Done while the runtime is still there; the preferences are unbound and the folder
        // removed only after the runtime has ended.
        AssetManager::ClearAllTemporaryAssetBundles();
        runtime.reset();
        AnalyticsLogsSender::SetSender(nullptr);
        Engine::PlayerPrefs::Bind(nullptr);
        m_store.reset();
        App::Settings::Uninstall();
        std::filesystem::remove_all(m_folder);
    }

    // Passing 0.0 runs a frame without letting time pass, which separates waits counted in frames
    // from waits counted in seconds.
    void Frame(double seconds = 1.0 / 60.0) {
        clock.Advance(seconds);
        runtime->Tick();
    }
    // Frames of 1/60 s until the change has ended.
    void RunChange() {
        // The limit of 10,000 frames turns a change that hangs into a failure instead of an
        // endless test.
        ASSERT_TRUE(TestSupport::PumpUntil([&] { Frame(); }, [&] { return !transition->IsFading(); }, 10'000))
            << "the change never ended";
    }
    bool Covered() const {
        const auto fade = FadeManager::Instance();
        // Looks at the object's own active flag, and counts as uncovered as long as there is no
        // cover at all.
        return fade->transition() && fade->transition()->gameObject()->ActiveSelf();
    }
    std::string Active() const { return Engine::SceneManager::GetActiveScene().name(); }
    std::size_t Logged(const std::string& text) const {
        std::size_t count = 0;
        // Counts whole messages that match exactly, which shows how often something was logged and
        // not merely whether it was.
        for (const auto& entry : log.Entries()) count += entry.message == text ? 1 : 0;
        return count;
    }
    bool Noted(const std::string& entry) const {
        return std::find(Journal().begin(), Journal().end(), entry) != Journal().end();
    }

    // A bundle with one text in the local store, as the download left it.
    void StoreBundle(const std::string& name) {
        Engine::AssetBundleWriter writer(name);
        writer.AddText("note", {'h', 'i'});
        std::vector<std::uint8_t> bytes = writer.Serialize();
        // Works in place on the plain bytes, so the file holds the stored form and loading it goes
        // through the normal route.
        BundleDescrambler::FromSettings().Apply(bytes);
        Engine::Files::WriteAllBytes(*AssetManager::GetLocalBundlePath(name), bytes);
    }
    void OpenBundle(const std::string& name) {
        StoreBundle(name);
        ASSERT_TRUE(AssetManager::GetAssetBundleTemporary(name, false)) << name;
    }
    static std::vector<std::string> Loaded() { return AssetManager::GetLoadedAssetBundleNameList(); }
    void MakeAssetManager() {
        const auto object = Engine::GameObject::Create("AssetManager");
        // Kept across scene loads; otherwise the first change would destroy the manager along with
        // the scene it was made in.
        Engine::Object::DontDestroyOnLoad(object);
        object->AddComponent<AssetManager>();
        Frame();
    }

    TestSupport::LogCapture log;
    // Outlives the runtime, whose end closes the connections it pooled.
    std::unique_ptr<TestSupport::LoopbackServer> server;
    std::shared_ptr<FeatureClientsB::RecordingAnalytics> analytics =
        std::make_shared<FeatureClientsB::RecordingAnalytics>();
    // The runtime is built on this clock, so the clock must stay declared before it.
    Engine::ManualClock clock;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::Handle<SceneTransition> transition;

private:
    std::filesystem::path m_folder;
    std::unique_ptr<Engine::PreferenceStore> m_store;
};

TEST_F(SceneTransitionTest, AChangeCoversRunsTheFadedActionsCleansLoadsInitialisesAndUncovers) {
    std::vector<eSceneName> announced;
    auto announcements = transition->preLoadLevel().Subscribe([&](const eSceneName& s) { announced.push_back(s); });
    int faded = 0;
    // Registered before the change starts; the action checks the cover at the very moment it runs.
    transition->addFadedAction([&] {
        ++faded;
        EXPECT_TRUE(Covered()) << "the action runs under the cover";
    });
    const auto removed = transition->addFadedAction([&] { ADD_FAILURE() << "a removed action does not run"; });
    transition->removeFadedAction(removed);
    const auto homePicture = Engine::GameObject::Find("Canvas/Picture")->GetComponent<Engine::Image>();
    ASSERT_TRUE(homePicture->sprite());
    int loadedOperations = 0;

    transition->LoadLevel(eSceneName::Gacha,
                          [&](const Engine::AsyncOperation& op) { loadedOperations += op.IsDone() ? 1 : 0; });
    // The checks up to the next loop run without a frame in between, so LoadLevel updates its
    // state, announces the scene and shows the cover before it returns.
    EXPECT_TRUE(transition->IsFading());
    EXPECT_FALSE(transition->CanLoadScene());
    EXPECT_EQ(announced, std::vector<eSceneName>{eSceneName::Gacha});
    EXPECT_EQ(transition->GetPrevSceneName(), "Home");
    EXPECT_EQ(transition->GetSceneName(), "Gacha");
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "LoadScene : Gacha"));
    EXPECT_TRUE(Covered());

    // The cover takes its half second before anything else happens.
    for (int i = 0; i < 25; ++i) Frame();
    EXPECT_EQ(faded, 0);
    // 25 frames are about 0.42 seconds, still within the half second. Up to ten more reach 0.58,
    // so the action must fall in that gap.
    for (int i = 0; i < 10 && faded == 0; ++i) Frame();
    EXPECT_EQ(faded, 1);
    EXPECT_FALSE(homePicture->sprite()) << "the leaving scene's pictures let go of their sprites";
    // The pictures are already emptied while the old scene is still active, so letting go of the
    // sprites comes before the load.
    EXPECT_EQ(Active(), "Home");

    RunChange();
    EXPECT_EQ(Active(), "Gacha");
    EXPECT_EQ(faded, 1);
    EXPECT_EQ(loadedOperations, 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"init Gacha", "init done Gacha"}));
    // The sprite references beneath the canvas were bound again (one without a
    // name removes itself then), inactive ones too; others were left alone.
    EXPECT_TRUE(Engine::Object::FindObjectsOfType<SpriteReferenceSerializer>(true).size() == 1);
    // Each scene has two such references. The one beneath the canvas is gone, so the single one
    // counted above is the one outside it.
    EXPECT_FALSE(Engine::GameObject::Find("Canvas")->GetComponentInChildren<SpriteReferenceSerializer>(true));
    EXPECT_FALSE(transition->IsFading());
    EXPECT_NE(std::find(analytics->reports.begin(), analytics->reports.end(), "ChangeScene(Gacha)"),
              analytics->reports.end());
    // The cover plays its way out and hides.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(Covered());

    // The faded actions were used up; back to where it came from.
    transition->LoadPrevLevel();
    // Going back swaps the two names, so another step back would lead to Gacha again.
    EXPECT_EQ(transition->GetSceneName(), "Home");
    EXPECT_EQ(transition->GetPrevSceneName(), "Gacha");
    RunChange();
    EXPECT_EQ(Active(), "Home");
    EXPECT_EQ(faded, 1);
    EXPECT_EQ(announced, (std::vector<eSceneName>{eSceneName::Gacha, eSceneName::Home}));
    announcements.Dispose();
}

// Checks the clean-up by itself, outside a scene change, so that each step can be matched to its
// frame.
TEST_F(SceneTransitionTest, TheCleanUpTakesSixFramesAndATenthOfASecondInItsOrder) {
    const auto templates = SceneObjectManager::Instance();
    Engine::Templates::Register("Templates/Battle/Effects/DamageEffect",
                                [](const Engine::Handle<Engine::GameObject>&) {});
    // Fills the cache with one entry, so that the frame in which it is emptied can be seen.
    ASSERT_TRUE(templates->LoadSceneObject(SceneObjectManager::TemplatePath::DamageEffect, "", false));
    ASSERT_EQ(templates->CachedCount(), 1u);
    Engine::Templates::Register("Test/Effect", [](const Engine::Handle<Engine::GameObject>&) {});
    const auto effects = Quarn::Common::Effect::EffectSystem::Instance();
    effects->SetupResourceData({{Quarn::Common::Effect::EffectType::None, Engine::Templates::Find("Test/Effect")}});
    const auto picture = Engine::GameObject::Find("Canvas/Picture")->GetComponent<Engine::Image>();
    // The clean-up is a coroutine and needs a component to run on; the initialiser's own work
    // plays no part here.
    const auto host = Engine::GameObject::Create("Host")->AddComponent<RecordingInitializer>();

    const Engine::Coroutine cleanup = host->StartCoroutine(SceneTransition::SceneCleanup("Home"));
    // Frame 1, at once: the effects and the pictures.
    EXPECT_EQ(effects->TemplateCount(), 0u);
    // No frame has run since the coroutine was started, so this work is done by the start itself.
    EXPECT_FALSE(picture->sprite());
    EXPECT_EQ(templates->CachedCount(), 1u);
    // Frames of zero length from here on: the steps advance while the final tenth of a second
    // cannot begin to pass.
    Frame(0.0); // frame 2: the audio clip pool
    EXPECT_EQ(templates->CachedCount(), 1u);
    Frame(0.0); // frame 3: the template cache
    EXPECT_EQ(templates->CachedCount(), 0u);
    Frame(0.0); // frame 4
    Frame(0.0); // frame 5: unused assets
    Frame(0.0); // frame 6: the collection, then the wait
    Frame(0.0);
    EXPECT_FALSE(cleanup.IsDone());
    // 0.09 seconds are just short of the tenth, and the 0.02 that follow bring the total to 0.11,
    // so the wait is neither skipped nor much longer.
    Frame(0.09);
    EXPECT_FALSE(cleanup.IsDone());
    Frame(0.02);
    EXPECT_TRUE(cleanup.IsDone());
}

TEST_F(SceneTransitionTest, AChangeWaitsUntilTheConnectorHasHandledItsAnswerAndHasNothingQueued) {
    server = std::make_unique<TestSupport::LoopbackServer>();
    server->Handle("GET", "/v1/Slow", [](const TestSupport::LoopbackRequest&) {
        return TestSupport::LoopbackReply{200, "{\"Code\":0,\"Message\":\"\"}"};
    });
    GlobalData::Get().localUserData.set_user_id("1001");
    const auto connector = Quarn::Api::APIConnector::Instance();
    Frame();
    int answered = 0;
    // Held before the request is sent, so the answer cannot arrive ahead of the checks.
    server->Hold();
    connector->WWW(server->Url("/v1/Slow"), std::nullopt, Quarn::ApiBase::Response::JsonResponseBase::Parse,
                   [&](const Quarn::Api::ResponsePointer&) {
                       ++answered;
                       EXPECT_FALSE(Covered()) << "not covered before the answer is handled";
                   });
    // Continues only once the server has the request, so the change below really meets a
    // connection in progress.
    ASSERT_TRUE(TestSupport::PumpUntil([&] { Frame(); }, [&] { return server->HeldCount() == 1; }));

    transition->LoadLevel(eSceneName::Gacha);
    // 60 frames are a full second, twice the length of the cover's fade, so a change that did not
    // wait would be visible by now.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(Covered()) << "the request is still on the wire";
    EXPECT_EQ(answered, 0);
    server->Release();
    // The order is checked from both sides: the answer's callback expects no cover, and once the
    // cover appears the answer has been counted.
    ASSERT_TRUE(TestSupport::PumpUntil([&] { Frame(); }, [&] { return Covered(); }));
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(connector->IsConnecting());
    EXPECT_EQ(connector->WaitingConnectionCount(), 0);
    RunChange();
    EXPECT_EQ(Active(), "Gacha");
}

TEST_F(SceneTransitionTest, OneChangeAtATimeButToTitleRestartsAChangeGoingElsewhere) {
    transition->LoadLevel(eSceneName::Gacha);
    // The three calls that follow the first are dropped, not queued: the journal at the end holds
    // no trace of them.
    transition->LoadLevel(eSceneName::Battle);
    transition->AddLevel(eSceneName::Scenario);
    transition->UnloadLevel(eSceneName::Scenario);
    EXPECT_EQ(transition->GetSceneName(), "Gacha") << "everything after the first change in the frame is dropped";
    // About 0.67 seconds, past the half-second fade, so the change to Gacha is well under way.
    // Gacha's initialiser has not run, as the journal ends up with the title's entries alone.
    for (int i = 0; i < 40; ++i) Frame();

    transition->ToTitle();
    EXPECT_EQ(transition->GetSceneName(), "Title");
    EXPECT_TRUE(transition->IsFading());
    for (int i = 0; i < 3; ++i) Frame();
    transition->ToTitle(); // already going there: dropped
    RunChange();
    EXPECT_EQ(Active(), "Title");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"init Title", "init done Title"}));
    EXPECT_EQ(Logged("LoadScene : Title"), 1u);
    // The previous name is the target of the interrupted change, although that scene was never
    // initialised.
    EXPECT_EQ(transition->GetPrevSceneName(), "Gacha");
}

// Units come and go before a change, each adding its action and taking it out
// as it goes, the later ones made where the earlier ones were: each action
// still there runs once under the cover, also when its adder let go of it, and
// none taken out runs.
TEST_F(SceneTransitionTest, FadedActionsAddedAfterOthersWentRunOnceEachAndTheRemovedNever) {
    std::vector<int> ran(6, 0);
    std::vector<SceneTransition::FadedAction> held;
    for (int i = 0; i < 6; ++i) {
        // The loop variable is captured by value, so each action marks its own slot; the vector
        // already has its full size and does not move.
        auto action = transition->addFadedAction([&ran, i] { ++ran[i]; });
        if (i % 2 == 0) {
            transition->removeFadedAction(action);
            // Taking an action out a second time must do nothing, in particular not remove another
            // one that has since been added.
            transition->removeFadedAction(action);
        } else {
            held.push_back(std::move(action));
        }
    }
    // Lets go of action 5 without removing it, so it still runs: 0, 2 and 4 were taken out, while
    // 1, 3 and 5 remain.
    held.pop_back();

    transition->LoadLevel(eSceneName::Gacha);
    RunChange();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    // These actions were used up by the first change, and removing them afterwards must do no
    // harm.
    for (const auto& action : held) transition->removeFadedAction(action);
    transition->LoadLevel(eSceneName::Home);
    RunChange();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 0, 1, 0, 1})) << "an action runs at one change only";
}

TEST_F(SceneTransitionTest, GoingBackBeforeAnyChangeThrows) {
    // The first scene was opened past the transition, so there is no previous name to go back to.
    // The exception must leave no change under way.
    EXPECT_THROW(transition->LoadPrevLevel(), Engine::ArgumentException);
    EXPECT_FALSE(transition->IsFading());
}

TEST_F(SceneTransitionTest, AFailingActionOrInitialiserIsLoggedAndTheChangeStillEnds) {
    transition->addFadedAction([] { throw Engine::InvalidOperationException("faded action failed"); });
    int second = 0;
    transition->addFadedAction([&] { ++second; });
    RecordingInitializer::throws = true;
    // Makes the initialiser fail two frames in, while the change is waiting for it, and not in the
    // call that starts it.
    RecordingInitializer::frames = 2;

    transition->LoadLevel(eSceneName::Gacha);
    RunChange();
    EXPECT_EQ(second, 1) << "the actions after the failing one run";
    EXPECT_EQ(Active(), "Gacha");
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "faded action failed"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "initialiser failed"));
    EXPECT_TRUE(Noted("init Gacha"));
    // The initialiser started but never finished, and the change still ended.
    EXPECT_FALSE(Noted("init done Gacha"));

    // The next change is taken.
    RecordingInitializer::throws = false;
    transition->LoadLevel(eSceneName::Home);
    RunChange();
    EXPECT_EQ(Active(), "Home");
}

// Shop wakes and its manager loads the title at once. When the change is ready to initialise its
// scene, that scene is no longer there, and it must end without waiting for it.
TEST_F(SceneTransitionTest, ANewSceneReplacedByTheDirectTitleLoadRunsNoInitialiserAndTheChangeEnds) {
    transition->LoadLevel(eSceneName::Shop);
    RunChange();
    EXPECT_EQ(Active(), "Title") << "the scene manager found no master data";
    EXPECT_TRUE(Journal().empty()) << "neither the scene that went nor the title is initialised by this change";
    EXPECT_FALSE(transition->IsFading());
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(Covered());
    transition->LoadLevel(eSceneName::Home);
    RunChange();
    EXPECT_EQ(Active(), "Home");
}

TEST_F(SceneTransitionTest, TemporaryBundlesGoAtAChangeUnlessKeptByNameOrTheSceneIsReloaded) {
    MakeAssetManager();
    OpenBundle("sprites/home/back");
    OpenBundle("sprites/gacha/banner");
    // Matches "sprites/gacha/banner" although it differs in case and leaves out the leading
    // folder.
    transition->AddExceptPath("Gacha/Banner");

    // Home is already open, so this is a reload: nothing is released, and the keep list stays for
    // the next real change.
    transition->LoadLevel(eSceneName::Home);
    RunChange();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"sprites/home/back", "sprites/gacha/banner"}))
        << "reloading the scene keeps every bundle";
    EXPECT_EQ(transition->ExceptPathList(), std::vector<std::string>{"Gacha/Banner"}) << "and the keep list";

    transition->LoadLevel(eSceneName::Gacha);
    RunChange();
    // A real change releases the bundle that is not on the list, and afterwards the list itself is
    // empty.
    EXPECT_EQ(Loaded(), std::vector<std::string>{"sprites/gacha/banner"});
    EXPECT_TRUE(transition->ExceptPathList().empty());
}

TEST_F(SceneTransitionTest, TheStorySceneGoesOnTopAndItsBundlesGoWithIt) {
    MakeAssetManager();
    OpenBundle("sprites/home/back");
    // Looked up before the story scene arrives, since that scene brings a camera of the same name.
    const auto homeCamera = Engine::GameObject::Find("Main Camera");

    transition->AddLevel(eSceneName::Home);
    EXPECT_FALSE(transition->IsFading()) << "the active scene is not added again";

    transition->AddLevel(eSceneName::Scenario);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "LoadScene : Scenario"));
    RunChange();
    // The transition names the scene on top while the engine's active scene stays the one
    // underneath, so the two differ until the unload.
    EXPECT_EQ(transition->GetSceneName(), "Scenario");
    EXPECT_EQ(transition->AddSceneParent(), "Home");
    EXPECT_FALSE(homeCamera->ActiveSelf());
    EXPECT_TRUE(Noted("init done Scenario"));
    EXPECT_EQ(Active(), "Home") << "the scene underneath stays active";
    // Opened while the story scene is on top, which is what marks it for release together with
    // that scene.
    OpenBundle("story/chapter1");

    transition->UnloadLevel(eSceneName::Scenario);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "UnloadScene : Scenario"));
    RunChange();
    EXPECT_EQ(transition->GetSceneName(), "Home");
    EXPECT_EQ(transition->AddSceneParent(), "");
    EXPECT_TRUE(homeCamera->ActiveSelf());
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName("Scenario").isLoaded());
    EXPECT_EQ(Loaded(), std::vector<std::string>{"sprites/home/back"}) << "only what came on top goes";
}

TEST_F(SceneTransitionTest, FiftyRoundTripsLeaveNothingBehind) {
    // Inactive objects are included, so something merely switched off and left behind is counted
    // as well.
    const auto liveObjects = [] { return Engine::Object::FindObjectsOfType<Engine::Transform>(true).size(); };
    const auto audioSources = [] { return Engine::Object::FindObjectsOfType<Engine::AudioSource>(true).size(); };
    const auto templates = SceneObjectManager::Instance();
    Sound::SoundManager::RegisterTemplate();
    Engine::Instantiate(Engine::Templates::Find(Sound::SoundManager::TemplatePath));
    const auto sound = Sound::SoundManager::Instance();
    Engine::Templates::Register("Templates/Battle/Effects/DamageEffect",
                                [](const Engine::Handle<Engine::GameObject>&) {});

    // One trip out and back before measuring, so that objects created once and then kept are part
    // of the baseline and not taken for leftovers.
    transition->LoadLevel(eSceneName::Gacha);
    RunChange();
    transition->LoadLevel(eSceneName::Home);
    RunChange();
    const auto objects = liveObjects();
    const auto sources = audioSources();
    for (int trip = 0; trip < 50; ++trip) {
        // Each pass fills the template cache and plays a sound, so the change has something to
        // clean up each time.
        templates->LoadSceneObject(SceneObjectManager::TemplatePath::DamageEffect, "", false);
        sound->PlaySe(Sound::SE::Tap);
        ASSERT_GT(audioSources(), sources) << "the sound plays from a pooled source";
        // Even passes go to Gacha and odd ones to Home. The last is number 49, so the loop ends in
        // the scene where the baseline was taken.
        transition->LoadLevel(trip % 2 == 0 ? eSceneName::Gacha : eSceneName::Home);
        RunChange();
        ASSERT_EQ(templates->CachedCount(), 0u) << "round trip " << trip;
    }
    EXPECT_EQ(Active(), "Home");
    EXPECT_EQ(liveObjects(), objects);
    EXPECT_EQ(audioSources(), sources);
    EXPECT_EQ(SceneLocator::Alive(), 1u) << "only the live scene's locator is left";
    SceneServices::heard = 0;
    transition->LoadLevel(eSceneName::Gacha);
    // The announcement goes out during LoadLevel, before a frame runs, so the counter can be read
    // at once. A subscription surviving from an earlier scene would raise it above 1.
    EXPECT_EQ(SceneServices::heard, 1) << "only the live scene's subscription is left";
    RunChange();
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

} // namespace
