#pragma once
// The state of one runtime and the engine's object lifecycle. Internal to
// engine/core: the public types are thin fronts over this.

#include "engine/core/AsyncOperation.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/rx/FrameTimeline.h"
#include "engine/rx/Subject.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Engine::Detail {

// The shortest fixed step the runtime takes, in seconds.
inline constexpr float kMinimumFixedDeltaTime = 0.0001f;

enum class SceneState { Loading, Loaded, Unloaded };

struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    SceneState state = SceneState::Loading;
    bool dontDestroyOnLoad = false;
    const World* world = nullptr;
    GameObjectList roots;
};

struct SceneEntry {
    std::string name;
    std::function<void(Scene)> build;
    int buildIndex = -1;
};

struct TemplateEntry {
    std::string path;
    std::string rootName;
    // The name of each copy's root: rootName + "(Clone)".
    std::string cloneName;
    Templates::Builder build;
};

struct SceneRequest {
    enum class Kind { Load, Unload, Nothing };
    Kind kind = Kind::Load;
    bool sync = false;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::int64_t frame = 0;
    const SceneEntry* entry = nullptr;         // load
    std::shared_ptr<SceneData> target;         // unload
    std::string failure;                       // set when the request was refused
    std::shared_ptr<AsyncOperation> operation; // null for LoadScene
};

// Where in the frame a poller runs.
enum class PollerPhase {
    FrameStart,      // before the posted tasks
    FixedStep,       // in each fixed step, after FixedUpdate
    AfterLateUpdate, // right after LateUpdate
    Poll,            // the poll phase
};

struct Poller {
    std::uint64_t id = 0;
    std::function<void()> poll;
    bool removed = false;
    PollerPhase phase = PollerPhase::Poll;
};

// The components one of the frame's loops calls (Update, LateUpdate or
// FixedUpdate), in start order, and beside them, in an array of their own, the
// flags the loop reads: whether the component runs now (it is live and not
// being destroyed), and whether it is still to be seen to have the callback of
// its own. So a walk passes over idle entries without touching their
// components, and checks a component's class only on its first call. The run
// flags are also kept as bits, 64 entries a word, so that the steady walk
// finds the next entry that runs without testing each idle one. A removed
// entry reads null and idle until Compact closes the gap; the entries before
// the first gap stay where they are.
struct CallList {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static constexpr std::uint8_t kRuns = 1;
    static constexpr std::uint8_t kProbe = 2;

    // The code of an entry's callback, bound to its component's class.
    using BoundCall = void (*)(Component*);

    std::vector<Component*> components;
    std::vector<std::uint8_t> runs;
    // Where the compiler can bind a member function to an object's class
    // (GCC), each entry's callback as found once its probe ended (null
    // before): a walk calls it without loading the component's virtual table
    // pointer, so an entry whose callback has little to do costs no visit to
    // the component's memory.
    std::vector<BoundCall> calls;
    // Bit i % 64 of word i / 64 is set while entry i runs (kRuns).
    std::vector<std::uint64_t> running;
    // The same for the entries still to be seen to have the callback (kProbe),
    // so that a walk while some are takes the other words as the steady walk does.
    std::vector<std::uint64_t> probing;
    // Entries still to be seen to have the callback of their own (kProbe set).
    std::size_t probes = 0;
    // The first removed entry since the last Compact; kNone for none.
    std::size_t firstGap = kNone;
    // Where calls are bound (GCC), the code of the base's callback, once a
    // component has started (null before): a component whose class binds to
    // the same code would leave the list at its first call, so it does not
    // join it.
    BoundCall baseCall = nullptr;

    std::size_t size() const noexcept { return components.size(); }
    // Appends `component`; returns its index.
    std::size_t Add(Component* component, bool running);
    // Whether `index` is `component`'s entry.
    bool Holds(std::size_t index, const Component* component) const noexcept {
        return index < components.size() && components[index] == component;
    }
    void Remove(std::size_t index) noexcept;
    // The entry's component has the callback of its own, which is `call`.
    void EndProbe(std::size_t index, BoundCall call) noexcept {
        runs[index] = static_cast<std::uint8_t>(runs[index] & ~kProbe);
        probing[index / 64] &= ~(std::uint64_t{1} << (index % 64));
        calls[index] = call;
        --probes;
    }
    // Inline: a tree switched on or off sets it for most of its components.
    [[gnu::always_inline]] void SetRuns(std::size_t index, bool runsNow) noexcept {
        runs[index] = static_cast<std::uint8_t>((runs[index] & kProbe) | (runsNow ? kRuns : 0));
        SetRunningBit(index, runsNow);
    }
    // Inline too: a tree switched on or off sets it for each of its components in the lists.
    [[gnu::always_inline]] void SetRunningBit(std::size_t index, bool runsNow) noexcept {
        const std::uint64_t bit = std::uint64_t{1} << (index % 64);
        std::uint64_t& word = running[index / 64];
        word = runsNow ? word | bit : word & ~bit;
    }
    // Closes the gaps left by removed entries, telling each kept component its
    // new index through `indexOf`. Most frames leave none: that is seen inline.
    void Compact(std::size_t Component::*indexOf) noexcept {
        if (firstGap != kNone) {
            CloseGaps(indexOf);
        }
    }
    void CloseGaps(std::size_t Component::*indexOf) noexcept;
    // Writes `words` again from the first gap's word on, from each entry's `flag`.
    [[gnu::always_inline]] void RebuildBits(std::vector<std::uint64_t>& words, std::uint8_t flag) noexcept;
};

// Emptied lists kept for calls that each take one while they run, the
// deepest call in progress last (a callback may start another): each list in
// a block of its own, so that it stays in place while a deeper call adds one.
template <class Entry>
struct SpareLists {
    std::vector<std::unique_ptr<std::vector<Entry>>> lists;
    std::size_t inUse = 0;
};

struct World {
    explicit World(Runtime& runtime, std::unique_ptr<IClock> ownedClock, IClock& clock, RuntimeOptions options);
    ~World();

    // Inline: the frame's callbacks ask for it (Time::DeltaTime) many times.
    static World* Current() noexcept { return s_current; }
    // Any thread: queues a task for the live runtime's next frame.
    static bool Post(std::function<void()> task);
    // Throws InvalidOperationException naming `what` when no runtime is live.
    static World& Require(const char* what);

    // -- frame ----------------------------------------------------------------
    void Tick();
    void BeginFrameTime();
    // Writes what Time::DeltaTime answers from the time fields; called
    // wherever deltaTime, fixedDeltaTime or inFixedStep changes.
    void PublishDeltaTime() noexcept { g_deltaTime = inFixedStep ? fixedDeltaTime : deltaTime; }
    void RunPostedTasks();
    void RunStarts();
    // One walk of a call list: `callback` for each entry that runs; an entry
    // whose class turned out to have no `callback` of its own (its `noOverride`
    // flag was set by the base) leaves the list for good.
    template <void (Component::*callback)()>
    void RunCallList(CallList& list, bool Component::*noOverride, std::size_t Component::*indexOf);
    // Adds a component that starts to the list of `callback`, unless its
    // class is known to have none of its own; its index there, or kNone.
    template <void (Component::*callback)()>
    static std::size_t Join(CallList& list, Component* component);
    void RunBoundCalls(const CallList& list);
    void RunFixedSteps();
    void RunFixedUpdates();
    void RunFixedRoutines();
    void RunRoutines();
    // Most phases of most frames have no poller: those are passed inline.
    void RunPollers(PollerPhase phase) {
        if (pollersIn[static_cast<std::size_t>(phase)] != 0) {
            RunPhasePollers(phase);
        }
    }
    void RunPhasePollers(PollerPhase phase);
    // Most frames have no scene request: that is seen inline.
    void RunSceneRequests(bool syncOnly) {
        if (!sceneRequests.empty()) {
            RunQueuedSceneRequests(syncOnly);
        }
    }
    void RunQueuedSceneRequests(bool syncOnly);
    void FlushDestroyed();
    // Finalizes the roots that `collect` lists, again while the callbacks
    // leave roots there (ones they made), for at most kDestroyFlushPasses
    // passes; logs what is still there after the last one, for the caller to free.
    void FinalizeRoots(const std::function<void(std::vector<Handle<GameObject>>&)>& collect, const std::string& what);
    // One error naming the type (and a game object's name) of each object
    // that `what` (a destroy flush) gave up on.
    static void LogLeftovers(const std::string& what, const std::vector<Object*>& leftovers);
    void Compact();

    // -- objects ----------------------------------------------------------------
    SceneData& BuildTarget();
    // makeTransform, when given, makes the object's transform (a derived one).
    GameObject* CreateGameObject(std::string name, GameObject* parent, Transform* (*makeTransform)() = nullptr);
    // Gives a new game object its transform and its place: under `parent`,
    // or at the root of the scene being built.
    GameObject* Place(std::unique_ptr<GameObject> owned, GameObject* parent, Transform* (*makeTransform)());
    void Attach(GameObject& owner, std::unique_ptr<Component> component);
    // Puts `incoming` (a class derived from Transform) in place of the owner's
    // plain Transform, under the old one's identity.
    void ReplaceTransform(GameObject& owner, std::unique_ptr<Transform> incoming);
    GameObjectList& Siblings(GameObject& object);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void SetScene(GameObject& object, SceneData* scene);

    // Runs a callback with the engine's guard: the exception is logged.
    void Invoke(Component& component, void (Component::*callback)());
    // Whether a callback or routine of the component is on the stack.
    bool IsRunning(const Component& component) const noexcept {
        return component.m_callDepth > 0 || &component == looping;
    }
    // Every change of a component's m_live or m_destroying goes through these,
    // so the call lists' run flags follow it.
    void SetLive(Component& component, bool live) noexcept;
    void MarkComponentDestroying(Component& component) noexcept;
    void RefreshRuns(Component& component) noexcept;
    // The same with whether the component runs now given.
    void SetRuns(Component& component, bool running) noexcept;
    // Takes a component out of every call list (its deletion).
    void Unlist(Component& component) noexcept;
    // Brings a component's callbacks in line with its state (awake, enabled,
    // active); the heart of activation.
    void Sync(Component& component);
    // Sync and Invoke inline, for the loop of a switch (where each callback
    // is known, and called as a plain virtual call). SyncNow takes a
    // component that is not a transform (Sync passes those by).
    void SyncNow(Component& component);
    void InvokeNow(Component& component, void (Component::*callback)());
    // Recomputes activeInHierarchy below `root` and then syncs every component
    // of the subtree, from a snapshot of the components and their handles (the
    // handles serve once the hierarchy generation has moved).
    void SyncTree(GameObject& root);
    static void CollectComponents(GameObject& object, std::vector<Handle<Component>>& out);
    // A component whose object a switch turned on or off, with its handle,
    // for when the pointer may no longer be good.
    struct SwitchedComponent {
        Component* component;
        Handle<Component> handle;
    };
    // The components of the switches in progress, each switch's behind those
    // of the switch it runs inside (an OnEnable may switch another tree),
    // which read theirs by index: kept between switches, so that switching
    // an object on and off allocates nothing once it has grown.
    struct SwitchedComponents {
        std::unique_ptr<SwitchedComponent[]> entries;
        std::size_t size = 0;
        std::size_t capacity = 0;
        // Takes room for `count` more entries and returns the first, for the
        // caller to fill.
        SwitchedComponent* Extend(std::size_t count) {
            if (capacity - size < count) {
                Grow(count);
            }
            SwitchedComponent* const first = entries.get() + size;
            size += count;
            return first;
        }
        void Grow(std::size_t count);
    };
    static void RecomputeActive(GameObject& object, bool parentActive, SwitchedComponents& changed);
    // Its work on `object` alone; gives the object's activeInHierarchy.
    // Defined in World.cpp, the one place that calls it.
    static inline bool RecomputeActiveOf(GameObject& object, bool parentActive, SwitchedComponents& changed);

    void BeginBuild(SceneData& target);
    void EndBuild();

    void MarkDestroyed(Object& object);
    void MarkTree(GameObject& object);
    void DestroyNow(Object& object);
    void FinalizeTree(GameObject& object);
    void FinalizeComponent(Component& component);
    // Deletes an object (a game object with its tree) without any callback.
    void Free(Object& object);
    bool IsBusy(const GameObject& object) const;

    // -- templates ----------------------------------------------------------------
    Handle<GameObject> Instantiate(const std::shared_ptr<const TemplateEntry>& entry, Transform* parent);
    std::shared_ptr<const TemplateEntry> TemplateOf(const GameObject& object) const { return object.m_template; }

    // -- routines -----------------------------------------------------------
    Coroutine StartRoutine(Component& owner, Routine routine);
    void Resume(RoutineRecord& record, RoutineHandle target);
    void StopRoutine(RoutineRecord& record);
    void StopRoutines(Component& owner);
    bool IsReady(const RoutinePromise& promise) const;
    // Resumable routines (ResumableRoutine.h): kept, suspended, while their
    // owner is not enabled and active; resumed when it is again.
    Coroutine StartResumableRoutine(Component& owner, Routine routine);
    bool IsSuspended(const RoutineRecord& record) const;
    void Suspend(RoutineRecord& record);
    // The owner was disabled: its resumable routines wait.
    void SuspendRoutines(Component& owner);
    // The owner's object was deactivated: its routines stop, but its
    // resumable ones wait.
    void StopOrSuspendRoutines(Component& owner);
    // The owner is enabled and active again: its resumable routines go on
    // from the wait they were in.
    void ResumeRoutines(Component& owner);

    // -- scenes ----------------------------------------------------------------
    std::shared_ptr<SceneData> NewScene(std::string name, int buildIndex);
    SceneData& DontDestroyOnLoadScene();
    std::shared_ptr<SceneData> FindLoaded(std::string_view name) const;
    std::shared_ptr<SceneData> Shared(const SceneData* scene) const;
    std::shared_ptr<AsyncOperation> Queue(SceneRequest request);
    void CompleteLoad(SceneRequest& request);
    void CompleteUnload(SceneRequest& request);
    void UnloadNow(const std::shared_ptr<SceneData>& scene);
    void SetActive(const std::shared_ptr<SceneData>& scene, bool notify);
    void ForEachLoadedScene(const std::function<void(SceneData&)>& visit) const;

    Runtime& runtime;
    std::unique_ptr<IClock> ownedClock;
    IClock& clock;
    RuntimeOptions options;
    std::uint64_t serial = 0;

    // time
    double startReading = 0.0;
    double lastReading = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    double time = 0.0;
    double unscaledTime = 0.0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0.0;           // scaled time of the latest fixed step
    std::uint64_t fixedStepCount = 0; // fixed steps run so far
    bool inFixedStep = false;
    // The streams' frame state, bound to Rx::FrameClock for the runtime's life
    // and pumped once a frame.
    Rx::FrameTimeline frames;

    // scenes
    std::vector<std::shared_ptr<SceneData>> scenes; // load order, "DontDestroyOnLoad" apart
    std::shared_ptr<SceneData> dontDestroyOnLoad;
    std::shared_ptr<SceneData> activeScene;
    std::vector<SceneData*> buildTargets;
    int nextSceneHandle = 1;
    std::vector<std::unique_ptr<SceneEntry>> sceneEntries;
    std::unordered_map<std::string, SceneEntry*> sceneByName;
    std::vector<SceneRequest> sceneRequests;
    Rx::Subject<SceneLoadedEvent> sceneLoaded;
    Rx::Subject<Scene> sceneUnloaded;
    Rx::Subject<ActiveSceneChange> activeSceneChanged;

    // lifecycle
    int buildDepth = 0;
    std::vector<Handle<Component>> awakeQueue;
    std::vector<Handle<Component>> startQueue;
    std::vector<Handle<Component>> startBuffer;
    // Emptied component lists kept for the builds' wake-ups (EndBuild) and
    // teardowns (FinalizeTree).
    SpareLists<Handle<Component>> spareComponentLists;
    // What the switches in progress (SyncTree) collected.
    SwitchedComponents switched;
    // Started components, in start order, less those found to have no
    // callback of their own for the list's loop.
    CallList updates;
    CallList lateUpdates;
    CallList fixedUpdates;
    // The component whose Update, LateUpdate or FixedUpdate a call list's walk
    // runs now; the walk marks it here instead of in its m_callDepth.
    Component* looping = nullptr;
    std::vector<Handle<Object>> destroyQueue;
    std::vector<Handle<Object>> destroyBatch; // the pass of the flush in progress
    bool shuttingDown = false;
    bool inFrame = false; // Tick is running

    // routines
    std::vector<std::shared_ptr<RoutineRecord>> routines;
    bool routinesDirty = false;
    bool fixedWaitPending = false; // some routine may wait for WaitForFixedUpdate
    // Every live resumable routine, with whether it waits for its owner and
    // the clocks when it began to.
    struct Suspension {
        bool suspended = false;
        double scaledAt = 0.0;
        double realAt = 0.0;
    };
    std::unordered_map<const RoutineRecord*, Suspension> resumables;
    std::size_t suspendedCount = 0;

    // posted tasks (any thread)
    std::vector<std::function<void()>> tasks;
    std::vector<std::function<void()>> taskBuffer;
    // Set with each task posted, under the post lock; cleared when the frame
    // takes the tasks.
    std::atomic<bool> tasksPosted{false};

    // pollers
    std::vector<std::unique_ptr<Poller>> pollers;
    // How many of `pollers` are of each phase (by PollerPhase's value), the
    // removed ones counted until Compact erases them.
    std::array<std::size_t, 4> pollersIn{};
    std::uint64_t nextPollerId = 1;
    bool pollersDirty = false;

    // object templates
    std::unordered_map<std::string, std::shared_ptr<const TemplateEntry>> templates;

private:
    // The live runtime's state, null when none is: set and cleared under the
    // post lock, read without it on the main thread.
    static inline World* s_current = nullptr;
};

void LogCurrentException(const char* where);

// A type as the engine's messages name it: demangled, with its namespaces
// ("Engine::GameObject"); the raw name when it cannot be demangled.
std::string TypeName(const std::type_info& type);

} // namespace Engine::Detail
