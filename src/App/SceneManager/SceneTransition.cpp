/*
 * Carries out scene changes as coroutines on this component. A public request is taken while
 * isFading is false, sets it, and starts one of three routines: replace the scene, add one on top,
 * or unload one. All three cover the screen, run the faded actions and end in Uncover, which
 * clears isFading again. Between changes nextScene names the current scene; replacing sets it
 * before the load, adding only after it, because AddSceneRoutine still needs the parent's name.
 */
#include "src/App/SceneManager/SceneTransition.h"

#include "src/Api/Client/Common/AnalyticsLogsSender.h"
#include "src/Api/Connector/APIConnector.h"
#include "src/App/Fade/FadeManager.h"
#include "src/App/SceneManager/ISceneInitializer.h"
#include "src/App/Sound/SoundManager.h"
#include "src/App/Utility/SceneObjectExtensions.h"
#include "src/Common/Effect/EffectSystem.h"
#include "src/Common/Sprite/SpriteReferenceSerializer.h"
#include "src/Common/TelopManager.h"
#include "src/Data/AssetBundle/AssetManager.h"
#include "src/Data/Sprite/SpriteLoader.h"
#include "src/Data/Template/SceneObjectManager.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/RecyclingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// The live instance of a singleton that is there, never made here: one made
// without its template would lack its parts, and the template's own would then
// give way to it.
template <class T>
Engine::Handle<T> Existing() {
    // The object found only proves that an instance exists. T::Instance() is what callers get, so
    // a second copy that has yet to go is not handed out.
    for (const auto& found : Engine::Object::FindObjectsOfType<T>(true)) {
        if (!found->IsDestroying()) return T::Instance();
    }
    return {};
}

// Runs one step; what it throws is logged and the caller goes on.
template <class F>
void Guarded(std::string_view what, F&& step) {
    // Covers what the step does before it returns; work it starts that goes on in later frames is
    // outside this try.
    try {
        step();
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("SceneTransition: ") + std::string(what) + " failed");
        Engine::Log::Exception(error);
    } catch (...) {
        Engine::Log::Error(std::string("SceneTransition: ") + std::string(what) + " failed");
    }
}

// No request on the wire and none queued. Without a connector nothing is pending.
bool ConnectorIdle() {
    for (const auto& connector : Engine::Object::FindObjectsOfType<Quarn::Api::APIConnector>(true)) {
        // A connector on its way out is skipped, so requests left on it cannot hold up the change.
        if (connector->IsDestroying()) continue;
        if (connector->IsConnecting() || connector->WaitingConnectionCount() > 0) return false;
    }
    return true;
}

// Looks by name among the root objects and stops at the first match; a camera nested deeper is not
// touched.
void SetMainCameraActive(const Engine::Scene& scene, bool active) {
    for (const auto& root : scene.GetRootGameObjects()) {
        if (root && root->name() == "Main Camera") {
            root->SetActive(active);
            return;
        }
    }
}

// Every sprite reference component beneath the object, inactive ones included,
// binds its sprite again.
void Rebind(const Engine::Handle<Engine::GameObject>& root) {
    if (!root) return;
    for (const auto& reference : root->GetComponentsInChildren<SpriteReferenceSerializer>(true)) {
        if (reference) Guarded("rebinding a sprite", [&] { reference->BindeSprite(); });
    }
}

void ReleaseTemporaryBundles(const std::vector<std::string>& keep) {
    Guarded("releasing the temporary asset bundles", [&] { AssetManager::ClearAllTemporaryAssetBundles(keep); });
}

// Starts the initialiser's routine on its own component, so that it ends with
// that component (the scene may go while it runs), and gives the handle to
// wait on; an empty handle when it could not start.
Engine::Coroutine StartInitializer(const Engine::Handle<ISceneInitializer>& initializer) {
    // The interface is not a component itself, so this casts across to the component side of the
    // same object. An initialiser that is no component gives an empty handle, like one that throws
    // in Initialize.
    auto* component = dynamic_cast<Engine::Component*>(initializer.Get());
    if (component == nullptr) return {};
    Engine::Coroutine run;
    Guarded("the scene initialiser", [&] { run = component->StartCoroutine(initializer->Initialize()); });
    return run;
}

} // namespace

void SceneTransition::Awake() { KeepOnlyInstance(); }

void SceneTransition::Start() {
    // Seeds the current name, so that the first change has a scene to record: started in "Title",
    // LoadLevel(Home) leaves prevScene "Title" and nextScene "Home".
    nextScene = Engine::SceneManager::GetActiveScene().name();
    // Listens to the engine rather than to LoadLevel, so changes made straight through the engine
    // are reported too. The handler captures nothing of this object.
    m_ActiveSceneChanged = Engine::SceneManager::ActiveSceneChanged().Subscribe(
        [](const Engine::ActiveSceneChange& change) { AnalyticsLogsSender::ChangeScene(change.next.name()); });
}

void SceneTransition::OnDestroy() { m_ActiveSceneChanged.Dispose(); }

void SceneTransition::LoadLevel(eSceneName next, PostLoadAction postLoadAction) {
    if (isFading) return;
    // Set before the announcement, so a subscriber that asks for another change from inside OnNext
    // is dropped.
    isFading = true;
    preLoadLevelSubject.OnNext(next);
    prevScene = nextScene;
    nextScene = std::string(SceneNames::ToString(next));
    StartChange(Engine::SceneManager::GetActiveScene().name(), std::move(postLoadAction));
    Engine::Log::Info("LoadScene : " + nextScene);
}

void SceneTransition::LoadPrevLevel(PostLoadAction postLoadAction) {
    if (isFading) return;
    // Before the first change prevScene is "", which matches no name. The throw comes before any
    // state is altered, so a later request is still taken.
    const std::optional<eSceneName> previous = SceneNames::Parse(prevScene);
    if (!previous) {
        throw Engine::ArgumentException("Requested value '" + prevScene + "' was not found.");
    }
    preLoadLevelSubject.OnNext(*previous);
    isFading = true;
    // Swapping makes two calls in a row go there and back: "Home"/"Shop" becomes "Shop"/"Home",
    // then "Home"/"Shop" again.
    std::swap(prevScene, nextScene);
    StartChange(Engine::SceneManager::GetActiveScene().name(), std::move(postLoadAction));
    Engine::Log::Info("LoadScene : " + nextScene);
}

void SceneTransition::ToTitle(PostLoadAction) {
    if (isFading && nextScene == SceneNames::ToString(eSceneName::Title)) return;
    // The old routine must stop first, or two would drive the same cover and names. Clearing
    // isFading is what lets LoadLevel past its own check.
    if (!transition.IsDone()) StopCoroutine(transition);
    transition = {};
    isFading = false;
    LoadLevel(eSceneName::Title);
}

void SceneTransition::AddLevel(eSceneName addScene) {
    const std::string name(SceneNames::ToString(addScene));
    if (isFading || Engine::SceneManager::GetActiveScene().name() == name) return;
    isFading = true;
    transition = StartCoroutine(AddSceneRoutine(name));
    Engine::Log::Info("LoadScene : " + name);
}

void SceneTransition::UnloadLevel(eSceneName unloadScene) { UnloadLevel(SceneNames::ToString(unloadScene)); }

void SceneTransition::UnloadLevel(std::string_view unloadScene) {
    if (isFading) return;
    isFading = true;
    // The view is copied into a string because the routine outlives this call and perhaps the
    // caller's buffer.
    transition = StartCoroutine(UnloadSceneRoutine(std::string(unloadScene)));
    Engine::Log::Info("UnloadScene : " + std::string(unloadScene));
}

SceneTransition::FadedAction SceneTransition::addFadedAction(std::function<void()> action) {
    // Every unit that comes on the lane adds one and takes it out as it goes:
    // made from the blocks of actions let go of, once the lane has warmed up.
    FadedAction shared = std::allocate_shared<std::function<void()>>(
        Engine::RecyclingAllocator<std::function<void()>>(), std::move(action));
    // A shared pointer is not callable, so this picks the pointer overload instead of wrapping the
    // action once more.
    addFadedAction(shared);
    return shared;
}

void SceneTransition::addFadedAction(FadedAction action) {
    // Null pointers are dropped here, which is why RunFadedActions can dereference without a
    // check.
    if (action) m_FadedAction.push_back(std::move(action));
}

void SceneTransition::removeFadedAction(const FadedAction& action) {
    // Compares pointers, not functions: pass the pointer that was added. One that has already run
    // is no longer in the list, and the call does nothing.
    const auto found = std::find(m_FadedAction.begin(), m_FadedAction.end(), action);
    if (found != m_FadedAction.end()) m_FadedAction.erase(found);
}

void SceneTransition::AddExceptPath(std::string name) { m_ExceptPathList.push_back(std::move(name)); }

void SceneTransition::StartChange(const std::string& fromScene, PostLoadAction postLoadAction) {
    // Both names are passed by value into the routine, so later changes to nextScene do not reach
    // it.
    transition = StartCoroutine(Transition(fromScene, nextScene, std::move(postLoadAction)));
}

void SceneTransition::RunFadedActions() {
    // Taken out first: an action that adds another leaves it for the next change.
    std::vector<FadedAction> actions = std::exchange(m_FadedAction, {});
    // The list is already detached, so an action that removes a later one no longer stops it from
    // running in this round.
    for (const FadedAction& action : actions) {
        if (*action) Guarded("a faded action", *action);
    }
}

// isFading falls as the uncovering starts; nothing here waits for ZoomOut to finish.
void SceneTransition::Uncover(const Engine::Handle<FadeManager>& fade) {
    if (fade) fade->ZoomOut();
    isFading = false;
}

Engine::Routine SceneTransition::Transition(std::string fromScene, std::string toScene, PostLoadAction postLoadAction) {
    // The screen is still uncovered during this wait, while isFading already turns further
    // requests away.
    co_await Engine::WaitUntil(&ConnectorIdle);

    const Engine::Handle<FadeManager> fade = Existing<FadeManager>();
    if (fade) fade->ZoomIn();
    // Waits the full 0.5 seconds even when there is no fade manager.
    co_await Engine::WaitForSeconds(CoverSeconds);

    RunFadedActions();
    // Must come before the load, since it walks the objects of the scene being left.
    co_await SceneCleanup(prevScene);

    // Reloading the same scene keeps its temporary bundles and leaves the except list for the next
    // change to another scene.
    if (fromScene != toScene && AssetManager::instance()) {
        ReleaseTemporaryBundles(m_ExceptPathList);
        m_ExceptPathList.clear();
        co_await Engine::NextFrame{};
    }

    const std::shared_ptr<Engine::AsyncOperation> load =
        Engine::SceneManager::LoadSceneAsync(toScene, Engine::LoadSceneMode::Single);
    // Held by shared pointer because the callback belongs to the load, which can complete after
    // ToTitle has stopped this routine. Taken at completion, it refers to the scene just loaded,
    // even if another becomes active before the routine goes on.
    auto loaded = std::make_shared<Engine::Scene>();
    load->OnCompleted([loaded](const Engine::AsyncOperation&) { *loaded = Engine::SceneManager::GetActiveScene(); });
    if (postLoadAction) {
        load->OnCompleted([action = std::move(postLoadAction)](const Engine::AsyncOperation& done) {
            Guarded("the post-load action", [&] { action(done); });
        });
    }
    co_await load;
    // A failed load must still reach Uncover; otherwise isFading would stay true and later
    // LoadLevel calls would be dropped.
    if (load->HasFailed()) {
        Engine::Log::Error("SceneTransition: " + toScene + " did not load: " + load->Error());
        Uncover(fade);
        co_return;
    }

    // A scene that went while the change waited (the title loaded straight
    // through the engine in its place) has no initialiser to run.
    if (loaded->isLoaded()) {
        if (const auto initializer = SceneObjectExtensions::FindObjectOfInterface<ISceneInitializer>()) {
            const Engine::Coroutine run = StartInitializer(initializer);
            co_await run;
        }
    }
    // Asked again because the initialiser may take many frames, in which the scene can be
    // replaced.
    if (!loaded->isLoaded()) {
        Engine::Log::Warning("SceneTransition: " + toScene + " was replaced while it started");
        Uncover(fade);
        co_return;
    }

    // Reaches just the references beneath the object named "Canvas"; others in the scene are not
    // rebound here.
    Rebind(Engine::GameObject::Find("Canvas"));

    Uncover(fade);
    if (const auto telop = Existing<Quarn::Common::TelopManager>()) {
        Guarded("opening the ticker", [&] { telop->OpenTelop(); });
    }
}

// Unlike Transition, this runs no SceneCleanup, since the scene beneath stays loaded.
Engine::Routine SceneTransition::AddSceneRoutine(std::string addScene) {
    const Engine::Handle<FadeManager> fade = Existing<FadeManager>();
    if (fade) fade->ZoomIn();
    co_await Engine::WaitForSeconds(CoverSeconds);

    RunFadedActions();
    // Taken before the load, this records what the parent had. With a and b loaded now and c
    // brought in by the added scene, UnloadSceneRoutine asks to keep a and b, not c.
    AddSceneExceptPathListDic[addScene] = AssetManager::GetLoadedAssetBundleNameList();
    const std::shared_ptr<Engine::AsyncOperation> load =
        Engine::SceneManager::LoadSceneAsync(addScene, Engine::LoadSceneMode::Additive);
    co_await load;
    if (load->HasFailed()) {
        Engine::Log::Error("SceneTransition: " + addScene + " did not load: " + load->Error());
        AddSceneExceptPathListDic.erase(addScene);
        Uncover(fade);
        co_return;
    }

    // nextScene is still the parent here. Its camera goes off so that it does not render along
    // with the added scene.
    SetMainCameraActive(Engine::SceneManager::GetSceneByName(nextScene), false);

    const Engine::Scene added = Engine::SceneManager::GetSceneByName(addScene);
    // Runs the initialisers in root order, each to its end, looking at the root itself and not its
    // children. A root without one costs a frame: four roots with one initialiser take three
    // frames besides its run.
    for (const auto& root : added.GetRootGameObjects()) {
        const auto initializer = root ? root->GetComponent<ISceneInitializer>() : Engine::Handle<ISceneInitializer>{};
        if (initializer) {
            const Engine::Coroutine run = StartInitializer(initializer);
            co_await run;
        } else {
            co_await Engine::NextFrame{};
        }
    }

    // The parent's name must be saved before nextScene is overwritten: "Home" moves to
    // m_AddSceneParent and nextScene becomes "Scenario".
    m_AddSceneParent = nextScene;
    nextScene = addScene;
    for (const auto& root : added.GetRootGameObjects()) Rebind(root);
    Uncover(fade);
}

Engine::Routine SceneTransition::UnloadSceneRoutine(std::string unloadScene) {
    const Engine::Handle<FadeManager> fade = Existing<FadeManager>();
    if (fade) fade->ZoomIn();
    co_await Engine::WaitForSeconds(CoverSeconds);

    RunFadedActions();
    // Done while the scene is still loaded, so its pictures can be found and cleared.
    co_await SceneCleanup(unloadScene);

    const std::shared_ptr<Engine::AsyncOperation> unload = Engine::SceneManager::UnloadSceneAsync(unloadScene);
    co_await unload;

    // Undoes what AddSceneRoutine stored: nextScene is "Home" again and the parent is empty. The
    // camera lookup below depends on this having happened.
    nextScene = std::exchange(m_AddSceneParent, std::string());
    SetMainCameraActive(Engine::SceneManager::GetSceneByName(nextScene), true);
    std::vector<std::string> keep;
    // Without a recorded list, keep stays empty and no bundle is named for keeping.
    if (const auto found = AddSceneExceptPathListDic.find(unloadScene); found != AddSceneExceptPathListDic.end()) {
        keep = std::move(found->second);
        AddSceneExceptPathListDic.erase(found);
    }
    // Released after the unload, when the scene's own objects no longer use the bundles.
    ReleaseTemporaryBundles(keep);
    co_await Engine::NextFrame{};

    Uncover(fade);
}

// Takes five frames and then 0.1 seconds. Users are cleared before caches, and caches before the
// unused assets, because what is still referenced would not count as unused.
Engine::Routine SceneTransition::SceneCleanup(std::string sceneName) {
    // Frame 1: effects; the leaving scene's pictures let go of their sprites
    // before the sprite cache goes, so that nothing still shows one.
    Guarded("emptying the effect system", [] { Quarn::Common::Effect::EffectSystem::Clear(); });
    const Engine::Scene scene = Engine::SceneManager::GetSceneByName(sceneName);
    for (const auto& root : scene.GetRootGameObjects()) {
        if (!root) continue;
        // Inactive children are included, since a hidden picture holds its sprite as well.
        for (const auto& image : root->GetComponentsInChildren<Engine::Image>(true)) image->SetSprite(nullptr);
        for (const auto& sprite : root->GetComponentsInChildren<Engine::SpriteRenderer>(true))
            sprite->SetSprite(nullptr);
    }
    Guarded("emptying the sprite cache", [] { SpriteLoader::ClearSprite(); });
    co_await Engine::NextFrame{};

    if (const auto sound = Existing<Sound::SoundManager>()) {
        Guarded("emptying the audio clip pool", [&] { sound->ClearPoolAudioClip(); });
    }
    co_await Engine::NextFrame{};

    if (const auto templates = Existing<SceneObjectManager>()) {
        Guarded("emptying the template cache", [&] { templates->Clear(); });
    }
    co_await Engine::NextFrame{};

    co_await Engine::NextFrame{};

    // Not waited for.
    Guarded("unloading unused assets", [] { (void)Engine::Resources::UnloadUnusedAssets(); });
    co_await Engine::NextFrame{};

    // The collection: what the caches keep that nobody holds any more.
    Guarded("the collection", [] { Engine::RenderCaches::DropUnheld(); });
    // A fixed pause, not a completion check: the asset unload started above may still be running
    // when this ends.
    co_await Engine::WaitForSeconds(CleanupWaitSeconds);
}
