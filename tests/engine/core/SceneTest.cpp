/*
 * Loads, unloads and activates scenes through SceneManager and checks when a request takes effect
 * and in which order callbacks and notifications arrive. The fixture registers three scenes whose
 * build functions create one recording object, and it subscribes to the manager's three streams,
 * so builds, component callbacks and notifications share one journal. A request returns at once
 * and is carried out in a later Step, so most tests make a request, step, then read the journal.
 * Tests clear the journal before the part they mean to check.
 */
#include "CoreTestSupport.h"

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

using namespace Engine;
using CoreTest::Journal;
using CoreTest::Recorder;
using ::testing::ElementsAre;

namespace {

// Adds the scenes "Title", "Home" and "Story" to the runtime fixture, along with subscriptions
// that write every scene notification to the journal.
class Scenes : public CoreTest::RuntimeTest {
protected:
    Scenes() {
        // The order of this list matters: build indexes count from 0 in order of registration, so
        // "Story" gets 2, which a test below relies on. The names are string literals, so the
        // lambdas may keep the bare pointers.
        for (const char* name : {"Title", "Home", "Story"}) {
            SceneManager::RegisterScene(name, [this, name](Scene scene) {
                journal.push_back(std::string("build ") + name + " active=" + SceneManager::GetActiveScene().name());
                auto root = GameObject::Create(std::string(name) + "Root");
                // Holds for additive loads too, where another scene is the active one: while a
                // scene is built, new objects go to that scene.
                EXPECT_EQ(root->scene(), scene);
                root->AddComponent<Recorder>(journal, name);
            });
        }
        m_subscriptions.push_back(SceneManager::SceneLoaded().Subscribe([this](const SceneLoadedEvent& e) {
            journal.push_back("loaded " + e.scene.name() + (e.mode == LoadSceneMode::Single ? " single" : " additive"));
        }));
        m_subscriptions.push_back(SceneManager::SceneUnloaded().Subscribe([this](const Scene& scene) {
            // The handle is asked during the notification. The expected journals have no "(still
            // valid)", so by then the scene has already stopped being valid, while its name can
            // still be read.
            journal.push_back("unloaded " + scene.name() + (scene.IsValid() ? " (still valid)" : ""));
        }));
        m_subscriptions.push_back(SceneManager::ActiveSceneChanged().Subscribe([this](const ActiveSceneChange& change) {
            journal.push_back("active " + change.previous.name() + " -> " + change.next.name());
        }));
    }

    std::vector<std::string> LoadedNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) {
            names.push_back(SceneManager::GetSceneAt(i).name());
        }
        return names;
    }

    // Members of this class are destroyed before those of the base fixture, so the handles go
    // first.
    std::vector<Rx::Disposable> m_subscriptions;
};

TEST_F(Scenes, SingleLoadCompletesOnALaterFrameWithNotificationsInOrder) {
    auto operation = SceneManager::LoadSceneAsync("Title", LoadSceneMode::Single);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->HasFailed());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Title");
    // The empty names belong to the unnamed scene a runtime starts with. It is unloaded before
    // "Title" is built. The build already sees "Title" as the active scene, but the change is
    // announced only after the new objects have had Awake and OnEnable, and "loaded" comes last.
    EXPECT_THAT(journal, ElementsAre("unloaded ", "build Title active=Title", "Title.Awake", "Title.OnEnable",
                                     "active  -> Title", "loaded Title single"));
    journal.clear();

    // A kept object survives the next single load; the scene's own do not.
    auto kept = GameObject::Create("Kept");
    // Created in "Title", the active scene, and moved out of it by the next call. Without that
    // move it would go down with "Title".
    kept->AddComponent<Recorder>(journal, "kept");
    Object::DontDestroyOnLoad(kept);
    EXPECT_EQ(kept->scene().name(), "DontDestroyOnLoad");
    // Gets the Start calls of both objects out of the way, so the next journal shows a plain frame
    // followed by the load.
    Step();
    journal.clear();

    SceneManager::LoadSceneAsync("Home");
    Step();
    // The old scene has its whole last frame, Update and LateUpdate, before the asynchronous load
    // replaces it.
    EXPECT_THAT(journal, ElementsAre("Title.Update", "kept.Update", "Title.LateUpdate", "kept.LateUpdate",
                                     "Title.OnDisable", "Title.OnDestroy", "unloaded Title", "build Home active=Home",
                                     "Home.Awake", "Home.OnEnable", "active Title -> Home", "loaded Home single"));
    EXPECT_TRUE(kept);
    EXPECT_FALSE(GameObject::Find("TitleRoot"));
    EXPECT_TRUE(GameObject::Find("HomeRoot"));
    // The scene that holds the kept object isn't counted among the loaded ones.
    EXPECT_THAT(LoadedNames(), ElementsAre("Home"));
    journal.clear();
    Step();
    // "kept" has been in the update lists for longer than the new "Home" object, so it is visited
    // first.
    EXPECT_THAT(journal, ElementsAre("Home.Start", "kept.Update", "Home.Update", "kept.LateUpdate", "Home.LateUpdate"));
}

TEST_F(Scenes, AdditiveLoadAndUnloadKeepTheActiveScene) {
    SceneManager::LoadScene("Home");
    Step();
    auto add = SceneManager::LoadSceneAsync("Story", LoadSceneMode::Additive);
    Step();
    ASSERT_TRUE(add->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
    EXPECT_THAT(LoadedNames(), ElementsAre("Home", "Story"));
    // This handle is kept across the unload, to see what it still answers afterwards.
    Scene story = SceneManager::GetSceneByName("Story");
    ASSERT_TRUE(story.isLoaded());
    ASSERT_EQ(story.GetRootGameObjects().size(), 1u);
    journal.clear();

    auto unload = SceneManager::UnloadSceneAsync("Story");
    EXPECT_FALSE(unload->IsDone());
    Step();
    EXPECT_TRUE(unload->IsDone());
    // The Story object, loaded last frame, starts and updates once before the unload.
    EXPECT_THAT(journal, ElementsAre("Story.Start", "Home.Update", "Story.Update", "Home.LateUpdate",
                                     "Story.LateUpdate", "Story.OnDisable", "Story.OnDestroy", "unloaded Story"));
    EXPECT_FALSE(story.IsValid());
    EXPECT_EQ(story.name(), "Story"); // still readable
    EXPECT_THAT(LoadedNames(), ElementsAre("Home"));
}

TEST_F(Scenes, UnloadingTheActiveSceneActivatesTheNextOne) {
    SceneManager::LoadScene("Home");
    // Both requests are carried out in the same frame in the order made. The single load has to
    // come first, since it would otherwise unload "Story" again.
    SceneManager::LoadScene("Story", LoadSceneMode::Additive);
    Step();
    journal.clear();
    // Permitted because "Story" is also loaded; the last remaining scene can't be unloaded, as the
    // next test shows.
    SceneManager::UnloadSceneAsync("Home");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Story");
    EXPECT_EQ(journal.back(), "active Home -> Story");
}

TEST_F(Scenes, RefusedRequestsFailOnTheNextFrameWithAnError) {
    TestSupport::LogCapture log;
    SceneManager::LoadScene("Home");
    Step();
    struct Case {
        const char* what;
        std::shared_ptr<AsyncOperation> operation;
        const char* message;
    };
    // The three requests are made here, while the list is built, with "Home" as the only loaded
    // scene. A refusal still hands back an operation, and it reports nothing before the next
    // frame.
    std::vector<Case> cases = {
        {"unknown scene", SceneManager::LoadSceneAsync("Nowhere"), "'Nowhere' couldn't be loaded"},
        {"unload of a scene not loaded", SceneManager::UnloadSceneAsync("Title"), "'Title' cannot be unloaded"},
        {"unload of the last scene", SceneManager::UnloadSceneAsync("Home"), "last loaded scene"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.operation->IsDone()) << c.what;
    }
    Step();
    for (const auto& c : cases) {
        EXPECT_TRUE(c.operation->IsDone()) << c.what;
        // A failed operation is done as well, so code waiting for IsDone doesn't wait forever and
        // has to ask HasFailed to tell the two apart.
        EXPECT_TRUE(c.operation->HasFailed()) << c.what;
        EXPECT_TRUE(log.Contains(LogType::Error, c.message)) << c.what;
    }
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
}

// The two calls differ in where in the frame they finish. After LoadScene one Step covers Awake,
// Start and Update of the new object; after LoadSceneAsync the same Step ends with Awake, and
// Update has to wait for the next frame.
TEST_F(Scenes, LoadSceneCompletesBeforeTheNextUpdatesAndLoadSceneAsyncAfterThem) {
    SceneManager::LoadScene("Home");
    Step();
    EXPECT_THAT(journal, ::testing::IsSupersetOf({"Home.Awake", "Home.Start", "Home.Update"}));
    journal.clear();
    SceneManager::LoadSceneAsync("Title");
    Step();
    EXPECT_THAT(journal, ::testing::Contains("Title.Awake"));
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("Title.Update")));
}

TEST_F(Scenes, NewObjectsGoToTheActiveScene) {
    SceneManager::LoadScene("Home");
    SceneManager::LoadScene("Story", LoadSceneMode::Additive);
    Step();
    Scene story = SceneManager::GetSceneByName("Story");
    EXPECT_EQ(story.buildIndex(), 2);
    EXPECT_TRUE(SceneManager::SetActiveScene(story));
    EXPECT_EQ(journal.back(), "active Home -> Story");
    EXPECT_EQ(GameObject::Create("New")->scene(), story);
    // A default-made Scene stands for no scene. It is refused with false, not with an exception.
    EXPECT_FALSE(SceneManager::SetActiveScene(Scene()));
    // "Title" is registered but not loaded, and a lookup by name finds loaded scenes only.
    EXPECT_FALSE(SceneManager::GetSceneByName("Title").IsValid());
}

TEST_F(Scenes, RegisteringANameTwiceThrows) {
    // The fixture's constructor has already registered "Home".
    EXPECT_THROW(SceneManager::RegisterScene("Home", [](Scene) {}), DuplicateKeyException);
}

class Awaiter : public Component {
public:
    // The journal is taken by reference and used after the wait, so it must outlive the suspended
    // routine; here it belongs to the fixture.
    Routine LoadThenNote(Journal& journal) {
        co_await SceneManager::LoadSceneAsync("Home");
        journal.push_back("resumed in frame " + std::to_string(Time::FrameCount()));
    }
};

TEST_F(Scenes, RoutineAwaitsALoadAcrossTheSceneChange) {
    auto go = GameObject::Create("Transition");
    // LoadSceneAsync without a mode is a single load, which destroys the old scene's objects.
    // Unless it is kept, the object would be gone before its routine could resume.
    Object::DontDestroyOnLoad(go);
    auto awaiter = go->AddComponent<Awaiter>();
    Step(); // frame 1
    journal.clear();
    awaiter->StartCoroutine(awaiter->LoadThenNote(journal));
    Step(); // frame 2: the load completes in the scene phase
    Step(); // frame 3: the routine sees it done
    EXPECT_THAT(journal, ::testing::Contains("resumed in frame 3"));
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("resumed in frame 2")));
}

} // namespace
