#pragma once
// The engine runtime: the one frame loop, its clock, scenes and objects.
//
// Usage
//
//   Engine::ManualClock* clock = ...;                  // tests; RealClock in the executable
//   Engine::Runtime runtime(std::make_unique<Engine::ManualClock>(),
//                           Engine::RuntimeOptions{QUARN_RESOURCES_DIR});
//   Engine::SceneManager::RegisterScene("Title", [](Engine::Scene scene) {
//       auto root = Engine::GameObject::Create("TitleSceneManager");   // lands in "Title"
//       root->AddComponent<TitleSceneManager>();
//   });
//   Engine::SceneManager::LoadSceneAsync("Title", Engine::LoadSceneMode::Single);
//   runtime.Tick();                                     // the load completes here
//   clock.Advance(1.0 / 60); runtime.Tick();            // Start, then Update ...
//
//   Engine::Handle<Engine::GameObject> go = Engine::GameObject::Create("Name");
//   Engine::Handle<MyComponent> c = go->AddComponent<MyComponent>();
//   Engine::Object::Destroy(go);                        // deleted at the end of the frame
//
// One runtime is live at a time (Runtime::Current()); the static facades
// (SceneManager, Time, Resources, Templates, GameObject::Create) act on it.
// The runtime owns the frame state of the streams (an Rx::FrameTimeline) and
// binds it to Rx::FrameClock for its life, in place of any other.
// Destroying the runtime destroys every object with its OnDisable / OnDestroy
// callbacks, scene by scene, then unbinds its frame timeline and drops the
// pending frame subscriptions without calling them.
//
// Tick runs one frame, in this order:
//   1. the frame time is read from the clock (see Time), then the frame-start
//      hooks run (AddFrameStartHook: input is read here);
//   2. tasks posted with Post, in posting order;
//   3. scene loads asked for with LoadScene in an earlier frame;
//   4. Start of the components that became enabled since the last frame;
//   4a. the fixed steps, zero or more (see Time): the fixed clock advances by
//      the fixed step for as long as it stays at or behind the frame's scaled
//      time, and each step runs FixedUpdate of every enabled, active, started
//      component in start order, then the fixed-step hooks (AddFixedStepHook:
//      the 2D physics), then the routines waiting for WaitForFixedUpdate; Time::DeltaTime() and Time::GetTime() read
//      the fixed step and the fixed clock meanwhile;
//   5. Update of every enabled, active, started component, in start order;
//   6. the routines, in the order they were started, each resumed when what
//      it waits for has come;
//   7. the frame timeline's Pump(deltaTime, unscaledDeltaTime): timers and tweens;
//   8. LateUpdate, as Update, then the late-update hooks (AddLateUpdateHook:
//      the interface is laid out here);
//   9. the pollers (AddPoller), then the scene loads and unloads asked for in
//      an earlier frame;
//  10. the destroy flush: objects marked by Destroy get OnDisable, OnDestroy
//      and are deleted, pass after pass while those callbacks destroy more
//      (see kDestroyFlushPasses).
// Every list is walked from a snapshot: what is added during a walk starts in
// the next frame, what is removed is skipped. An exception escaping a
// component callback, a routine, a task or a poller is logged with
// Engine::Log::Exception and the frame goes on. A steady frame allocates
// nothing.
//
// Main thread only, except Post.

#include "engine/core/Clock.h"
#include "engine/rx/Disposable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

namespace Detail {
struct World;
enum class PollerPhase;
} // namespace Detail

struct RuntimeOptions {
    // Folder of the built-in resources that Resources::Load reads.
    std::string resourcesRoot;
    // The longest scaled frame step, in seconds.
    float maximumDeltaTime = 1.0f / 3.0f;
    // The fixed step of FixedUpdate, in scaled seconds; at least 0.0001.
    float fixedDeltaTime = 0.02f;
};

class Runtime {
public:
    // How many passes a destroy flush (the end of a frame, a scene unload, the
    // shut-down) makes over what is left to destroy. Destroy callbacks that
    // make or destroy objects add a pass for each link of the chain, and a
    // teardown chain is a few links deep (an owner tearing down what it made,
    // which tears down its own); a callback that makes and destroys objects
    // whenever it runs would keep the flush going for ever. Eight leaves room
    // for deeper chains and bounds that case: whatever is still left after the
    // last pass is logged, one error naming each object's type (and a game
    // object's name), and freed without its callbacks.
    static constexpr int kDestroyFlushPasses = 8;

    // Throws InvalidOperationException when another runtime is live.
    explicit Runtime(std::unique_ptr<IClock> clock, RuntimeOptions options = {});
    // The caller keeps `clock` alive for the runtime's life.
    explicit Runtime(IClock& clock, RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The live runtime; throws InvalidOperationException when there is none.
    static Runtime& Current();
    static Runtime* TryCurrent() noexcept;

    // Runs one frame (see above). Throws InvalidOperationException, touching
    // nothing, when called from inside a frame (a callback, routine, task or
    // poller of this one; the runtime logs it there and the frame goes on) or
    // from the shut-down.
    void Tick();

    // Queues a task for the start of the next frame. Safe from any thread;
    // returns false (and drops the task) when no runtime is live.
    static bool Post(std::function<void()> task);

    // Calls `poll` once a frame in the poll phase until the handle is disposed
    // (web requests register here). A poller added during the poll phase is
    // first called in the next frame.
    static Rx::Disposable AddPoller(std::function<void()> poll);
    // The same at the start of each frame, right after the frame time is read
    // and before the posted tasks, so the whole frame sees what it read (the
    // input state is taken from its source here). Added during a frame, a hook
    // first runs in the next one.
    static Rx::Disposable AddFrameStartHook(std::function<void()> hook);
    // The same in each fixed step, right after FixedUpdate and before the
    // routines waiting for WaitForFixedUpdate (the 2D physics steps here),
    // with the fixed step's time. A hook added while the fixed-step hooks run
    // first runs in the next fixed step.
    static Rx::Disposable AddFixedStepHook(std::function<void()> hook);
    // The same right after LateUpdate and before the pollers: the interface
    // layout runs here, after the frame's code changed the interface and
    // before it is drawn. Added during a frame, a hook first runs in the next.
    static Rx::Disposable AddLateUpdateHook(std::function<void()> hook);

    IClock& Clock() noexcept;
    const RuntimeOptions& Options() const noexcept;

    // Objects alive in the object table, for tests and diagnostics.
    static std::size_t LiveObjectCount() noexcept;
    // The type of each of those objects, in table order, named as the engine's
    // messages name types ("Engine::GameObject", "Engine::Transform", ...); a
    // type stands once for each of its live objects. For a test harness to
    // name what a test left behind.
    static std::vector<std::string> LiveObjectTypes();

private:
    friend struct Detail::World;
    static Rx::Disposable AddFramePoller(std::function<void()> poll, Detail::PollerPhase phase);
    std::unique_ptr<Detail::World> m_world;
};

} // namespace Engine
