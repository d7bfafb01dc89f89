#pragma once
// Scenes of the live runtime, by name.
//
// A scene is made by the builder registered under its name: loading the scene
// runs the builder, and every game object created inside it belongs to the
// scene. Loads and unloads complete on a later frame, in the scene phase of
// Runtime::Tick, in the order they were asked for; never inside the call.
//
// Completing a load of scene S:
//   Single:   S becomes the active scene at once (objects made from here on,
//             also by the callbacks below, land in S), then every other
//             loaded scene except "DontDestroyOnLoad" is unloaded, in load
//             order: its objects get OnDisable and OnDestroy and are deleted,
//             then SceneUnloaded(scene) is published for it. So a service
//             bound to the old scene has let go before S wakes.
//   Both:     S is built; then S's components wake (Awake, OnEnable), in
//             creation order, seeing S as the active scene for Single.
//   Single:   ActiveSceneChanged{previous active scene (now unloaded), S}.
//   Both:     SceneLoaded{S, mode}; then the operation is done.
//   Start and Update of S's components begin with the next frame.
// Completing an unload of S: its objects are destroyed as above, then
// SceneUnloaded(S); when S was active, the first remaining loaded scene
// becomes active and ActiveSceneChanged{S, it} follows.
//
// LoadScene (not async) completes at the start of the next frame, before
// that frame's Start and Update; LoadSceneAsync completes in the scene phase
// of the next frame.
//
// The runtime starts with one empty, unregistered scene named "" as the
// active scene, so that objects made before the first load have a home; the
// first single load unloads it like any other scene.

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"
#include "engine/rx/Observable.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

enum class LoadSceneMode { Single, Additive };

struct SceneLoadedEvent {
    Scene scene;
    LoadSceneMode mode = LoadSceneMode::Single;
};

struct ActiveSceneChange {
    Scene previous;
    Scene next;
};

class SceneManager {
public:
    // Registers the builder of a scene. Throws DuplicateKeyException when the
    // name is taken. Registration order gives the scenes' build indices.
    static void RegisterScene(std::string name, std::function<void(Scene)> build);
    static bool IsRegistered(std::string_view name);

    // Queues a load. A name that was never registered logs an error and gives
    // an operation that fails (done, HasFailed) on the next frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    // Queues an unload of the first loaded scene of that name (or of that
    // scene). Unloading a scene that is not loaded, or the last loaded scene,
    // logs an error and gives an operation that fails.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene& scene);

    static Scene GetActiveScene();
    // Makes a loaded scene the active one (where new objects go); publishes
    // ActiveSceneChanged when it changes. Returns false for a scene that is
    // not loaded, or the "DontDestroyOnLoad" scene.
    static bool SetActiveScene(const Scene& scene);
    // The first loaded scene of that name; a default Scene when none.
    static Scene GetSceneByName(std::string_view name);
    // Loaded scenes in load order, not counting "DontDestroyOnLoad".
    static int sceneCount();
    static Scene GetSceneAt(int index);

    static Rx::Observable<SceneLoadedEvent> SceneLoaded();
    static Rx::Observable<Scene> SceneUnloaded();
    static Rx::Observable<ActiveSceneChange> ActiveSceneChanged();
};

} // namespace Engine
