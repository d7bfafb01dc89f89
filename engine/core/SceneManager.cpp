/*
 * Turns scene calls into lookups on the live world or into requests put in its queue. Loads and
 * unloads do no work here: each builds a request, already marked as failed when it cannot be met,
 * and the world's queue gives back the operation that tracks it. An operation finishes once,
 * through success or failure, and then runs its callbacks. Scene values share ownership of the
 * scene's data, so they outlive an unload and must be checked for validity before use. Plain
 * queries give an empty answer when no world is live, while calls that change something require
 * one.
 */
#include "engine/core/SceneManager.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/core/detail/World.h"

namespace Engine {

// ---------------------------------------------------------------------------
// Scene

const std::string& Scene::name() const noexcept {
    // A static empty string lets the function return a reference that stays valid when there is no
    // data.
    static const std::string none;
    return m_data ? m_data->name : none;
}

// Reads the data without a validity check, so an unloaded scene still gives its index; -1 means an
// empty scene.
int Scene::buildIndex() const noexcept { return m_data ? m_data->buildIndex : -1; }

// The handle is read from m_data because data has been moved from by then, so m_data must be
// initialised first, which follows the order of declaration in the class.
Scene::Scene(std::shared_ptr<Detail::SceneData> data)
    : m_data(std::move(data)), m_handle(m_data ? m_data->handle : 0) {}

// Shared data can outlive both its scene and its world. Comparing worlds rejects a scene kept from
// an earlier runtime, whatever its state says.
bool Scene::IsValid() const noexcept {
    return m_data && m_data->world == Detail::World::Current() && m_data->state != Detail::SceneState::Unloaded;
}

// Narrower than IsValid: a scene in some state other than Loaded or Unloaded is valid but not
// loaded.
bool Scene::isLoaded() const noexcept { return IsValid() && m_data->state == Detail::SceneState::Loaded; }

std::size_t Scene::rootCount() const noexcept { return IsValid() ? m_data->roots.size() : 0; }

// Returns a snapshot of handles, so the caller may add or remove roots while walking it. The list
// is empty for an invalid scene.
std::vector<Handle<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Handle<GameObject>> roots;
    if (IsValid()) {
        roots.reserve(m_data->roots.size());
        for (const auto& root : m_data->roots) {
            roots.emplace_back(root.get());
        }
    }
    return roots;
}

// ---------------------------------------------------------------------------
// AsyncOperation

void AsyncOperation::OnCompleted(std::function<void(const AsyncOperation&)> onCompleted) {
    // An empty function is dropped here, since calling it later would throw.
    if (!onCompleted) {
        return;
    }
    // A late subscriber runs at once, inside this call, and its exception reaches the caller
    // instead of the log.
    if (m_done) {
        onCompleted(*this);
        return;
    }
    m_onCompleted.push_back(std::move(onCompleted));
}

void AsyncOperation::Complete() {
    if (m_done) {
        return;
    }
    // Set before the callbacks run, so a callback that subscribes again is run at once and a
    // nested Complete does nothing.
    m_done = true;
    // The loop works on a local list, so nothing a callback does to the operation can disturb the
    // iteration.
    auto callbacks = std::move(m_onCompleted);
    m_onCompleted.clear();
    for (auto& callback : callbacks) {
        try {
            callback(*this);
        } catch (...) {
            // One failing callback is logged and the remaining ones still run.
            Detail::LogCurrentException("a completion callback of an operation");
        }
    }
}

void AsyncOperation::Fail(std::string error) {
    if (m_done) {
        return;
    }
    // The failure and its text must be in place before Complete, because the callbacks it runs may
    // read them. Failing a finished operation changes nothing.
    m_failed = true;
    m_error = std::move(error);
    Complete();
}

// ---------------------------------------------------------------------------
// SceneManager

void SceneManager::RegisterScene(std::string name, std::function<void(Scene)> build) {
    auto& world = Detail::World::Require("SceneManager::RegisterScene");
    if (!build) {
        throw ArgumentNullException("build");
    }
    if (world.sceneByName.count(name)) {
        throw DuplicateKeyException("A scene named '" + name + "' is already registered.");
    }
    auto entry = std::make_unique<Detail::SceneEntry>();
    entry->name = std::move(name);
    entry->build = std::move(build);
    // The index is the number of entries before this one: the third scene registered gets 2.
    entry->buildIndex = static_cast<int>(world.sceneEntries.size());
    // The map holds a plain pointer while sceneEntries owns the entry. The entry lives on the
    // heap, so growth of that vector does not move it.
    world.sceneByName.emplace(entry->name, entry.get());
    world.sceneEntries.push_back(std::move(entry));
}

bool SceneManager::IsRegistered(std::string_view name) {
    Detail::World* world = Detail::World::Current();
    return world && world->sceneByName.count(std::string(name)) > 0;
}

namespace {

// Builds the request without queuing it. An unknown name is logged and recorded as the failure
// text, so the caller still gets an operation that can report it.
Detail::SceneRequest LoadRequest(Detail::World& world, std::string_view name, LoadSceneMode mode, bool sync) {
    Detail::SceneRequest request;
    request.kind = Detail::SceneRequest::Kind::Load;
    request.mode = mode;
    request.sync = sync;
    auto it = world.sceneByName.find(std::string(name));
    if (it == world.sceneByName.end()) {
        request.failure =
            "Scene '" + std::string(name) + "' couldn't be loaded because no scene of that name is registered.";
        Log::Error(request.failure);
    } else {
        request.entry = it->second;
    }
    return request;
}

// A null, already unloaded or "DontDestroyOnLoad" scene becomes a failed request with the same
// message for all three. Otherwise the request shares ownership of the scene until it is handled.
std::shared_ptr<AsyncOperation> QueueUnload(Detail::World& world, std::shared_ptr<Detail::SceneData> scene,
                                            std::string_view name) {
    Detail::SceneRequest request;
    request.kind = Detail::SceneRequest::Kind::Unload;
    if (!scene || scene->state == Detail::SceneState::Unloaded || scene->dontDestroyOnLoad) {
        request.failure = "Scene '" + std::string(name) + "' cannot be unloaded: it is not loaded.";
        Log::Error(request.failure);
    } else {
        request.target = std::move(scene);
    }
    return world.Queue(std::move(request));
}

} // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto& world = Detail::World::Require("SceneManager::LoadSceneAsync");
    return world.Queue(LoadRequest(world, name, mode, false));
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto& world = Detail::World::Require("SceneManager::LoadScene");
    // Differs from the async form by the sync flag; the operation is dropped, so the caller has
    // nothing to wait on.
    world.Queue(LoadRequest(world, name, mode, true));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto& world = Detail::World::Require("SceneManager::UnloadSceneAsync");
    return QueueUnload(world, world.FindLoaded(name), name);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const Scene& scene) {
    auto& world = Detail::World::Require("SceneManager::UnloadSceneAsync");
    // A stale scene is passed as null, but its name is still read from its data so that the error
    // can say which scene was meant.
    return QueueUnload(world, scene.IsValid() ? scene.m_data : nullptr, scene.name());
}

Scene SceneManager::GetActiveScene() {
    Detail::World* world = Detail::World::Current();
    return world ? Scene(world->activeScene) : Scene();
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    auto& world = Detail::World::Require("SceneManager::SetActiveScene");
    // isLoaded is false without data, so m_data can be read after it.
    if (!scene.isLoaded() || scene.m_data->dontDestroyOnLoad) {
        return false;
    }
    world.SetActive(scene.m_data, true);
    // Also true when the scene was active already.
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    Detail::World* world = Detail::World::Current();
    return world ? Scene(world->FindLoaded(name)) : Scene();
}

int SceneManager::sceneCount() {
    Detail::World* world = Detail::World::Current();
    return world ? static_cast<int>(world->scenes.size()) : 0;
}

Scene SceneManager::GetSceneAt(int index) {
    auto& world = Detail::World::Require("SceneManager::GetSceneAt");
    // With two scenes, 0 and 1 pass while -1 and 2 throw. The sign is tested before the cast to an
    // unsigned type.
    if (index < 0 || static_cast<std::size_t>(index) >= world.scenes.size()) {
        throw ArgumentOutOfRangeException("Scene index " + std::to_string(index) + " is out of range; " +
                                          std::to_string(world.scenes.size()) + " scenes are loaded.");
    }
    return Scene(world.scenes[static_cast<std::size_t>(index)]);
}

Rx::Observable<SceneLoadedEvent> SceneManager::SceneLoaded() {
    return Detail::World::Require("SceneManager::SceneLoaded").sceneLoaded;
}

Rx::Observable<Scene> SceneManager::SceneUnloaded() {
    return Detail::World::Require("SceneManager::SceneUnloaded").sceneUnloaded;
}

Rx::Observable<ActiveSceneChange> SceneManager::ActiveSceneChanged() {
    return Detail::World::Require("SceneManager::ActiveSceneChanged").activeSceneChanged;
}

} // namespace Engine
