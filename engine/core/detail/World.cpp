#include "engine/core/detail/World.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ChangeCounts.h"
#include "engine/core/detail/HierarchyGeneration.h"
#include "engine/rx/FrameClock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>

namespace Engine::Detail {

namespace {

std::mutex g_postMutex; // guards World::s_current for Post and the task list
std::uint64_t g_nextSerial = 1;

constexpr std::size_t kComponentsReserved = 4;

// A component list of the world's spares taken for one call, used in place
// and handed back emptied, with its room, also when a callback throws; each
// call in progress has its own (a callback may start another).
template <class Entry = Handle<Component>>
struct BorrowedList {
    explicit BorrowedList(SpareLists<Entry>& spares_) : spares(spares_), list(Take(spares_)) {}
    BorrowedList(const BorrowedList&) = delete;
    BorrowedList& operator=(const BorrowedList&) = delete;
    ~BorrowedList() {
        list.clear();
        --spares.inUse;
    }
    static std::vector<Entry>& Take(SpareLists<Entry>& spares) {
        if (spares.inUse == spares.lists.size()) {
            spares.lists.push_back(std::make_unique<std::vector<Entry>>());
        }
        return *spares.lists[spares.inUse++];
    }
    SpareLists<Entry>& spares;
    std::vector<Entry>& list;
};

} // namespace

// Collects the components of a subtree, parent before children, each object's
// components in order.
void World::CollectComponents(GameObject& object, std::vector<Handle<Component>>& out) {
    for (const auto& component : object.m_components) {
        if (!component->m_isTransform) {
            out.emplace_back(component.get());
        }
    }
    for (const auto& child : object.m_children) {
        CollectComponents(*child, out);
    }
}

void World::SwitchedComponents::Grow(std::size_t count) {
    const std::size_t needed = size + count;
    const std::size_t grown = std::max({needed, 2 * capacity, std::size_t{64}});
    auto larger = std::make_unique<SwitchedComponent[]>(grown);
    std::copy(entries.get(), entries.get() + size, larger.get());
    entries = std::move(larger);
    capacity = grown;
}

[[gnu::always_inline]] inline bool World::RecomputeActiveOf(GameObject& object, bool parentActive,
                                                            SwitchedComponents& changed) {
    const bool active = parentActive && object.m_activeSelf;
    const bool wasActive = object.m_activeInHierarchy;
    object.m_activeInHierarchy = active;
    // Components of an object whose state did not change may still need a
    // sync (a pending Awake), but below an unchanged object nothing changes.
    if (active != wasActive) {
        // The components are blocks of their own, mostly cold when an object
        // is switched: the parts of each that its sync reads beyond its
        // first line (its call list places, its routines) are asked for as
        // its entry is made, which reads the first, and the children before
        // any. [0] is the transform, which gets no callbacks.
        const auto& components = object.m_components;
        for (const auto& child : object.m_children) {
            __builtin_prefetch(child.get());
        }
        const std::size_t count = components.size() - 1;
        SwitchedComponent* entry = changed.Extend(count);
        for (std::size_t i = 1; i <= count; ++i, ++entry) {
            Component* component = components[i].get();
            // An object's components are never null.
            if (component == nullptr) {
                __builtin_unreachable();
            }
            __builtin_prefetch(&component->m_updateIndex);
            __builtin_prefetch(&component->m_routines);
            *entry = SwitchedComponent{component, Handle<Component>(component)};
        }
    }
    return active;
}

void World::RecomputeActive(GameObject& object, bool parentActive, SwitchedComponents& changed) {
    const bool active = RecomputeActiveOf(object, parentActive, changed);
    // Most children have none of their own: those are done here, without a call.
    for (const auto& child : object.m_children) {
        if (child->m_children.empty()) {
            RecomputeActiveOf(*child, active, changed);
        } else {
            RecomputeActive(*child, active, changed);
        }
    }
}

void LogCurrentException(const char* where) {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (...) {
        Log::Error(std::string("An exception that is not a std::exception escaped ") + where + ".");
    }
}

World::World(Runtime& runtime_, std::unique_ptr<IClock> ownedClock_, IClock& clock_, RuntimeOptions options_)
    : runtime(runtime_), ownedClock(std::move(ownedClock_)), clock(clock_), options(std::move(options_)) {
    if (s_current) {
        throw InvalidOperationException("An engine runtime is already running; only one may be live at a time.");
    }
    if (!(options.maximumDeltaTime > 0.0f)) {
        throw ArgumentOutOfRangeException("RuntimeOptions::maximumDeltaTime must be positive.");
    }
    if (!(options.fixedDeltaTime >= kMinimumFixedDeltaTime) || !std::isfinite(options.fixedDeltaTime)) {
        throw ArgumentOutOfRangeException(
            "RuntimeOptions::fixedDeltaTime must be a finite number of at least 0.0001 seconds.");
    }
    serial = g_nextSerial++;
    maximumDeltaTime = options.maximumDeltaTime;
    fixedDeltaTime = options.fixedDeltaTime;
    PublishDeltaTime();
    startReading = lastReading = clock.Now();
    for (CallList* list : {&updates, &lateUpdates, &fixedUpdates}) {
        list->components.reserve(256);
        list->runs.reserve(256);
    }
    startQueue.reserve(64);
    startBuffer.reserve(64);
    routines.reserve(64);
    tasks.reserve(16);
    taskBuffer.reserve(16);
    {
        std::lock_guard lock(g_postMutex);
        s_current = this;
    }
    // The home of objects made before the first scene load.
    activeScene = NewScene("", -1);
    activeScene->state = SceneState::Loaded;
    scenes.push_back(activeScene);
    Rx::FrameClock::Bind(&frames);
}

World::~World() {
    shuttingDown = true;
    // Every object gets its OnDisable and OnDestroy, scene by scene, the kept
    // objects last, then what those callbacks made; what is left after the
    // last pass is freed below without callbacks.
    FinalizeRoots(
        [&](std::vector<Handle<GameObject>>& roots) {
            ForEachLoadedScene([&](SceneData& scene) {
                for (const auto& root : scene.roots) {
                    roots.emplace_back(root.get());
                }
            });
        },
        "The shut-down");
    for (const auto& scene : scenes) {
        scene->roots.clear();
        scene->state = SceneState::Unloaded;
    }
    if (dontDestroyOnLoad) {
        dontDestroyOnLoad->roots.clear();
        dontDestroyOnLoad->state = SceneState::Unloaded;
    }
    HierarchyChanged();
    for (const auto& record : routines) {
        record->finished = true;
        record->routine.Reset();
    }
    routines.clear();
    resumables.clear();
    suspendedCount = 0;
    {
        // A poller's function may own the handle of another poller, whose disposal
        // walks this list: empty the list before the functions are destroyed.
        auto doomed = std::move(pollers);
        pollers.clear();
        pollersIn = {};
        doomed.clear();
    }
    sceneRequests.clear();
    // The frame state goes with the runtime: unbound now that the objects are
    // gone, so that nothing subscribes to it any more; the pending frame
    // subscriptions are dropped uncalled when the timeline is destroyed.
    if (Rx::FrameClock::Bound() == &frames) {
        Rx::FrameClock::Bind(nullptr);
    }
    std::lock_guard lock(g_postMutex);
    s_current = nullptr;
    g_deltaTime = 0.0f;
    g_frameCount = 0;
    tasks.clear();
}

bool World::Post(std::function<void()> task) {
    std::lock_guard lock(g_postMutex);
    if (!s_current) {
        return false;
    }
    s_current->tasks.push_back(std::move(task));
    s_current->tasksPosted.store(true, std::memory_order_release);
    return true;
}

World& World::Require(const char* what) {
    if (!s_current) {
        throw InvalidOperationException(std::string(what) + " needs a live engine runtime, and none is running.");
    }
    return *s_current;
}

// ---------------------------------------------------------------------------
// frame

void World::Tick() {
    // Refused before anything is touched: a frame run from inside another
    // would take the outer frame's time step, walk lists the outer one is
    // walking and free objects whose callbacks are still on the stack.
    if (inFrame) {
        throw InvalidOperationException(
            "Runtime::Tick was called from inside a frame (from a component callback, routine, task, poller or frame "
            "subscription); frames do not nest: let this one end, and tick again from the loop that drives them.");
    }
    if (shuttingDown) {
        throw InvalidOperationException(
            "Runtime::Tick was called while the runtime shuts down; it runs no more frames.");
    }
    struct FrameScope {
        explicit FrameScope(bool& flag) : inFrame(flag) { inFrame = true; }
        ~FrameScope() { inFrame = false; }
        bool& inFrame;
    } scope(inFrame);
    BeginFrameTime();
    RunPollers(PollerPhase::FrameStart);
    RunPostedTasks();
    RunSceneRequests(true);
    RunStarts();
    RunFixedSteps();
    RunCallList<&Component::Update>(updates, &Component::m_noUpdate, &Component::m_updateIndex);
    RunRoutines();
    frames.Pump(deltaTime, unscaledDeltaTime);
    RunCallList<&Component::LateUpdate>(lateUpdates, &Component::m_noLateUpdate, &Component::m_lateIndex);
    RunPollers(PollerPhase::AfterLateUpdate);
    RunPollers(PollerPhase::Poll);
    RunSceneRequests(false);
    FlushDestroyed();
    Compact();
}

void World::BeginFrameTime() {
    const double now = clock.Now();
    double step = now - lastReading;
    if (!(step > 0.0)) {
        step = 0.0;
    }
    lastReading = std::max(now, lastReading);
    g_frameCount = ++frameCount;
    unscaledDeltaTime = static_cast<float>(step);
    deltaTime = std::min(unscaledDeltaTime, maximumDeltaTime) * timeScale;
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
    PublishDeltaTime();
}

void World::RunPostedTasks() {
    // Most frames find none, without taking the lock. A task posted after
    // this look runs in the next frame, as one posted after the swap does.
    if (!tasksPosted.load(std::memory_order_acquire)) {
        return;
    }
    {
        std::lock_guard lock(g_postMutex);
        std::swap(tasks, taskBuffer);
        tasksPosted.store(false, std::memory_order_relaxed);
    }
    for (auto& task : taskBuffer) {
        try {
            task();
        } catch (...) {
            LogCurrentException("a posted task");
        }
    }
    taskBuffer.clear();
}

namespace {
#if defined(__GNUC__) && !defined(__clang__)
#define QUARN_BOUND_CALLS 1
#else
// How many entries ahead a call list's walk asks for the component it will call.
constexpr std::size_t kPrefetchAhead = 32;
#endif

// The code that `callback` runs for `component`'s class (GCC's extraction of
// a bound member function: the final overrider, or the thunk that adjusts
// the object pointer for it); null where the compiler has no such extraction.
template <void (Component::*callback)()>
CallList::BoundCall Bind([[maybe_unused]] Component* component) noexcept {
#ifdef QUARN_BOUND_CALLS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
    return (CallList::BoundCall)(component->*callback);
#pragma GCC diagnostic pop
#else
    return nullptr;
#endif
}

// The index of the lowest set bit of `bits`, which is not 0, as a word: on
// x86-64 one scan, with no clearing of its target first and no widening of
// an int after it (std::countr_zero gives both).
[[gnu::always_inline]] inline std::size_t LowestBit(std::uint64_t bits) noexcept {
#if defined(__x86_64__)
    std::size_t bit;
    asm("rep bsf %1, %0" : "=r"(bit) : "rm"(bits));
    return bit;
#else
    return static_cast<std::size_t>(std::countr_zero(bits));
#endif
}

// The bits of a word past `bit`, made where this is called: the empty asm
// keeps GCC from moving the shift after the callback that follows, so that
// the mask alone waits out the call.
[[gnu::always_inline]] inline std::uint64_t BitsPast(std::size_t bit) noexcept {
    std::uint64_t past = ~std::uint64_t{1} << bit;
    asm("" : "+r"(past));
    return past;
}
} // namespace

template <void (Component::*callback)()>
std::size_t World::Join(CallList& list, Component* component) {
    // The base's callback is the one a transform binds to: a transform has
    // none of its own (and were it to have one, only a transform could bind
    // to that, and transforms never start).
    if (list.baseCall == nullptr) {
        list.baseCall = Bind<callback>(component->m_gameObject->m_transform);
    }
    if (list.baseCall != nullptr && Bind<callback>(component) == list.baseCall) {
        return CallList::kNone;
    }
    return list.Add(component, true);
}

void World::RunStarts() {
    std::swap(startQueue, startBuffer);
    for (const auto& handle : startBuffer) {
        Component* component = handle.Get();
        if (!component) {
            continue;
        }
        component->m_startQueued = false;
        if (component->m_destroying || !component->m_live || component->m_started) {
            continue;
        }
        component->m_started = true;
        component->m_updateIndex = Join<&Component::Update>(updates, component);
        component->m_lateIndex = Join<&Component::LateUpdate>(lateUpdates, component);
        component->m_fixedIndex = Join<&Component::FixedUpdate>(fixedUpdates, component);
        Invoke(*component, &Component::Start);
    }
    startBuffer.clear();
}

// ---------------------------------------------------------------------------
// call lists

std::size_t CallList::Add(Component* component, bool runsNow) {
    const std::size_t index = components.size();
    if (index / 64 >= running.size()) {
        running.push_back(0);
        probing.push_back(0);
    }
    probing[index / 64] |= std::uint64_t{1} << (index % 64);
    calls.push_back(nullptr);
    components.push_back(component);
    runs.push_back(static_cast<std::uint8_t>(kProbe | (runsNow ? kRuns : 0)));
    SetRunningBit(index, runsNow);
    ++probes;
    return index;
}

void CallList::Remove(std::size_t index) noexcept {
    if (runs[index] & kProbe) {
        --probes;
        probing[index / 64] &= ~(std::uint64_t{1} << (index % 64));
    }
    components[index] = nullptr;
    runs[index] = 0;
    SetRunningBit(index, false);
    calls[index] = nullptr;
    firstGap = std::min(firstGap, index);
}

inline void CallList::RebuildBits(std::vector<std::uint64_t>& words, std::uint8_t flag) noexcept {
    const std::uint8_t* const flags = runs.data();
    const std::size_t count = runs.size();
    for (std::size_t word = firstGap / 64; word < words.size(); ++word) {
        std::uint64_t bits = 0;
        const std::size_t end = std::min(count, (word + 1) * 64);
        for (std::size_t i = word * 64; i < end; ++i) {
            bits |= static_cast<std::uint64_t>((flags[i] & flag) != 0) << (i % 64);
        }
        words[word] = bits;
    }
}

void CallList::CloseGaps(std::size_t Component::*indexOf) noexcept {
    // Only the entries after the first gap move (and are told their index).
    // Read through these: telling a component its index writes to memory the
    // compiler cannot tell from the arrays' own.
    Component** const entries = components.data();
    std::uint8_t* const flags = runs.data();
    BoundCall* const bound = calls.data();
    const std::size_t count = components.size();
    std::size_t kept = firstGap;
    for (std::size_t i = firstGap; i < count; ++i) {
        if (Component* component = entries[i]) {
            component->*indexOf = kept;
            entries[kept] = component;
            flags[kept] = flags[i];
            bound[kept] = bound[i];
            ++kept;
        }
    }
    components.resize(kept);
    runs.resize(kept);
    calls.resize(kept);
    // The words from the first gap's on are written again from the flags.
    running.resize((kept + 63) / 64);
    RebuildBits(running, kRuns);
    // Without an entry still to be seen, every word of those is 0 already.
    probing.resize(running.size());
    if (probes != 0) {
        RebuildBits(probing, kProbe);
    }
    firstGap = kNone;
}

#ifdef QUARN_BOUND_CALLS
namespace {
// Calls the bound calls of the entries of one word of run bits that run,
// lowest first. After a call the word is read again, above the entry just
// called: a callback may have switched later entries on or off, and each is
// taken as it stands when the walk gets to it. `looping` marks the entry
// called (see World::IsRunning).
[[gnu::always_inline]] inline void CallWord(const std::uint64_t* word, Component* const* wordEntries,
                                            const CallList::BoundCall* wordCalls, Component*& looping) {
    for (std::uint64_t bits = *word; bits != 0;) {
        const std::size_t bit = LowestBit(bits);
        const std::uint64_t past = BitsPast(bit);
        Component* component = wordEntries[bit];
        looping = component;
        try {
            wordCalls[bit](component);
        } catch (...) {
            LogCurrentException("a component callback");
        }
        bits = *word & past;
    }
}
} // namespace

// The steady walk of RunCallList with bound calls: the entries that run,
// found word by word from their bits (CallWord). No bit past the list's end
// is ever set (an entry's bit is set only while it is in the list, and
// nothing is added during the walk), so a word needs no mask.
// A call of its own, so that its few values stay in registers across the
// callbacks: the word and the index of the first entry it covers move on
// together (the arrays' own pointers never step past their ends).
[[gnu::noinline]] void World::RunBoundCalls(const CallList& list) {
    const std::uint64_t* word = list.running.data();
    const std::uint64_t* const end = word + (list.size() + 63) / 64;
    Component* const* const entries = list.components.data();
    const CallList::BoundCall* const calls = list.calls.data();
    for (std::size_t first = 0; word != end; ++word, first += 64) {
        // The word's own entries and calls (a word covers at least one entry,
        // so these stay inside the arrays), kept as bases of their own: the
        // empty asm keeps GCC from folding them back into the first entry's
        // index, which costs an add a call.
        Component* const* wordEntries = entries + first;
        const CallList::BoundCall* wordCalls = calls + first;
        asm("" : "+r"(wordEntries), "+r"(wordCalls));
        CallWord(word, wordEntries, wordCalls, looping);
    }
}
#endif

template <void (Component::*callback)()>
void World::RunCallList(CallList& list, bool Component::*noOverride, std::size_t Component::*indexOf) {
    // Only the start phase adds to a list, so its size is the snapshot, and
    // its arrays are not reallocated during the walk (read through these
    // pointers); entries removed meanwhile read null and idle.
    const std::size_t count = list.size();
    Component* const* const components = list.components.data();
    Component* const outer = looping;
    if (list.probes == 0) {
        // Steady state: every entry is known to have the callback of its own,
        // so a visit is a call. With bound calls the walk reads only the
        // list's dense arrays, and passes over idle entries a word of run
        // bits at a time; a callback loads what it needs of its component.
        // Otherwise the walk is bound by loading each component (its virtual
        // table pointer): the ones ahead are asked for while this one runs. A
        // null entry ahead is asked for harmlessly.
#ifdef QUARN_BOUND_CALLS
        RunBoundCalls(list);
#else
        const std::uint8_t* const runs = list.runs.data();
        const auto call = [&](std::size_t i) {
            Component* component = components[i];
            looping = component;
            try {
                (component->*callback)();
            } catch (...) {
                LogCurrentException("a component callback");
            }
        };
        std::size_t i = 0;
        for (; i + kPrefetchAhead < count; ++i) {
            __builtin_prefetch(components[i + kPrefetchAhead]);
            if (runs[i] & CallList::kRuns) {
                call(i);
            }
        }
        for (; i < count; ++i) {
            if (runs[i] & CallList::kRuns) {
                call(i);
            }
        }
#endif
        looping = outer;
        return;
    }
    // Some entries are still to be seen to have the callback: each of those
    // calls is followed by a look at what the base left behind. The entries
    // that run are found from their bits, as in the steady walk.
    const std::uint8_t* const runs = list.runs.data();
    [[maybe_unused]] CallList::BoundCall const* const calls = list.calls.data();
    const std::uint64_t* const words = list.running.data();
    for (std::size_t first = 0; first < count; first += 64) {
        const std::uint64_t* const word = words + first / 64;
#ifdef QUARN_BOUND_CALLS
        // A word without such entries gains none during the walk (only the
        // start phase adds entries): its entries are called as in the steady walk.
        if (list.probing[first / 64] == 0) {
            CallWord(word, components + first, calls + first, looping);
            continue;
        }
#endif
        for (std::uint64_t bits = *word; bits != 0;) {
            const std::size_t bit = LowestBit(bits);
            const std::uint64_t past = BitsPast(bit);
            const std::size_t i = first + bit;
            Component* component = components[i];
            const bool probe = (runs[i] & CallList::kProbe) != 0;
            // Marks it as running (see IsRunning) without a write to the component.
            looping = component;
            try {
#ifdef QUARN_BOUND_CALLS
                if (!probe) {
                    calls[i](component);
                } else
#endif
                {
                    (component->*callback)();
                }
            } catch (...) {
                LogCurrentException("a component callback");
            }
            // A component is not deleted during its own callback
            // (DestroyImmediate refuses that), but its entry may have been
            // removed meanwhile.
            if (probe && components[i] == component) {
                if (component->*noOverride) {
                    list.Remove(i);
                    component->*indexOf = CallList::kNone;
                } else {
                    list.EndProbe(i, Bind<callback>(component));
                }
            }
            bits = *word & past;
        }
    }
    looping = outer;
}

void World::SetLive(Component& component, bool live) noexcept {
    component.m_live = live;
    RefreshRuns(component);
}

void World::MarkComponentDestroying(Component& component) noexcept {
    component.m_destroying = true;
    DestroyMarked();
    RefreshRuns(component);
}

void World::RefreshRuns(Component& component) noexcept {
    SetRuns(component, component.m_live && !component.m_destroying);
}

// Most components are in few of the lists (none, or Update's alone): a list
// the component has left, or never joined, is passed by on its index.
[[gnu::always_inline]] inline void World::SetRuns(Component& component, bool running) noexcept {
    if (const std::size_t index = component.m_updateIndex;
        index != CallList::kNone && updates.Holds(index, &component)) {
        updates.SetRuns(index, running);
    }
    if (const std::size_t index = component.m_lateIndex;
        index != CallList::kNone && lateUpdates.Holds(index, &component)) {
        lateUpdates.SetRuns(index, running);
    }
    if (const std::size_t index = component.m_fixedIndex;
        index != CallList::kNone && fixedUpdates.Holds(index, &component)) {
        fixedUpdates.SetRuns(index, running);
    }
}

void World::Unlist(Component& component) noexcept {
    if (updates.Holds(component.m_updateIndex, &component)) {
        updates.Remove(component.m_updateIndex);
    }
    if (lateUpdates.Holds(component.m_lateIndex, &component)) {
        lateUpdates.Remove(component.m_lateIndex);
    }
    if (fixedUpdates.Holds(component.m_fixedIndex, &component)) {
        fixedUpdates.Remove(component.m_fixedIndex);
    }
    component.m_updateIndex = component.m_lateIndex = component.m_fixedIndex = CallList::kNone;
}

// The fixed steps due this frame: each advances the fixed clock by the fixed
// step for as long as it stays at or behind the frame's scaled time. The
// scaled time grows by at most maximumDeltaTime times the time scale a frame,
// which bounds the catching up after a long frame; a time scale of 0 runs none.
void World::RunFixedSteps() {
    while (fixedTime + static_cast<double>(fixedDeltaTime) <= time) {
        fixedTime += static_cast<double>(fixedDeltaTime);
        ++fixedStepCount;
        inFixedStep = true;
        PublishDeltaTime();
        RunFixedUpdates();
        RunPollers(PollerPhase::FixedStep);
        RunFixedRoutines();
        inFixedStep = false;
        PublishDeltaTime();
    }
}

void World::RunFixedUpdates() {
    RunCallList<&Component::FixedUpdate>(fixedUpdates, &Component::m_noFixedUpdate, &Component::m_fixedIndex);
}

void World::RunFixedRoutines() {
    if (!fixedWaitPending) {
        return;
    }
    // A routine that waits again while it runs here sets the flag anew.
    fixedWaitPending = false;
    bool stillWaiting = false;
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRecord* record = routines[i].get();
        if (record->finished || record->running || IsSuspended(*record)) {
            continue;
        }
        RoutineHandle leaf = record->routine.Handle();
        while (leaf.promise().child) {
            leaf = leaf.promise().child;
        }
        const RoutinePromise& promise = leaf.promise();
        if (promise.wait != WaitKind::FixedStep) {
            continue;
        }
        if (promise.suspendFixedStep < fixedStepCount) {
            Resume(*record, leaf);
        } else {
            stillWaiting = true; // began waiting during this very step
        }
    }
    if (stillWaiting) {
        fixedWaitPending = true;
    }
}

void World::RunRoutines() {
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRecord* record = routines[i].get();
        if (record->finished || record->running || IsSuspended(*record)) {
            continue;
        }
        RoutineHandle leaf = record->routine.Handle();
        while (leaf.promise().child) {
            leaf = leaf.promise().child;
        }
        bool ready = false;
        try {
            ready = IsReady(leaf.promise());
        } catch (...) {
            LogCurrentException("the wait condition of a routine");
            StopRoutine(*record);
            continue;
        }
        if (ready) {
            Resume(*record, leaf);
        }
    }
}

bool World::IsReady(const RoutinePromise& promise) const {
    const auto frame = static_cast<std::uint64_t>(frameCount);
    switch (promise.wait) {
    case WaitKind::None:
        return true;
    case WaitKind::Frame:
        return frame > promise.suspendFrame;
    case WaitKind::ScaledTime:
        return frame > promise.suspendFrame && time >= promise.until;
    case WaitKind::RealTime:
        return frame > promise.suspendFrame && clock.Now() - startReading >= promise.until;
    case WaitKind::Condition:
        return frame > promise.suspendFrame && promise.condition(promise.conditionContext);
    case WaitKind::Nested:
    case WaitKind::FixedStep: // resumed by the fixed steps only
        return false;
    }
    return false;
}

void World::RunPhasePollers(PollerPhase phase) {
    const std::size_t count = pollers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Poller* poller = pollers[i].get();
        if (poller->removed || poller->phase != phase) {
            continue;
        }
        try {
            poller->poll();
        } catch (...) {
            LogCurrentException("a frame poller");
        }
    }
}

void World::Compact() {
    updates.Compact(&Component::m_updateIndex);
    lateUpdates.Compact(&Component::m_lateIndex);
    fixedUpdates.Compact(&Component::m_fixedIndex);
    if (routinesDirty) {
        std::erase_if(routines, [](const std::shared_ptr<RoutineRecord>& record) {
            return record->finished && !record->running;
        });
        routinesDirty = false;
    }
    if (pollersDirty) {
        std::erase_if(pollers, [this](const std::unique_ptr<Poller>& poller) {
            if (poller->removed) {
                --pollersIn[static_cast<std::size_t>(poller->phase)];
            }
            return poller->removed;
        });
        pollersDirty = false;
    }
}

// ---------------------------------------------------------------------------
// objects

SceneData& World::BuildTarget() {
    if (!buildTargets.empty()) {
        return *buildTargets.back();
    }
    if (activeScene && activeScene->state != SceneState::Unloaded) {
        return *activeScene;
    }
    // Only reachable while every scene is being torn down (shutdown).
    return DontDestroyOnLoadScene();
}

GameObject* World::CreateGameObject(std::string name, GameObject* parent, Transform* (*makeTransform)()) {
    return Place(std::unique_ptr<GameObject>(new GameObject(std::move(name))), parent, makeTransform);
}

GameObject* World::Place(std::unique_ptr<GameObject> owned, GameObject* parent, Transform* (*makeTransform)()) {
    GameObject* object = owned.get();
    // Room for the transform and the few components most objects get, in one
    // block instead of a block per doubling.
    object->m_components.reserve(kComponentsReserved);
    Transform* made = nullptr;
    {
        GameObject*& constructing = ConstructingOwner();
        GameObject* previous = std::exchange(constructing, object);
        std::unique_ptr<Component> transform;
        try {
            made = makeTransform ? makeTransform() : new Transform();
            transform.reset(made);
        } catch (...) {
            constructing = previous;
            throw;
        }
        constructing = previous;
        transform->m_isTransform = true;
        transform->m_awoken = true;
        transform->m_started = true;
        transform->m_transformId = transform->m_id;
        object->m_transform = made;
        object->m_transformId = transform->m_id;
        object->m_components.push_back(std::move(transform));
    }
    if (parent) {
        object->m_parent = parent;
        object->m_scene = parent->m_scene;
        object->m_activeInHierarchy = parent->m_activeInHierarchy;
        if (parent->m_destroying) {
            MarkTree(*object);
        }
        parent->m_children.push_back(std::move(owned));
    } else {
        SceneData& scene = BuildTarget();
        object->m_scene = &scene;
        object->m_activeInHierarchy = true;
        scene.roots.push_back(std::move(owned));
    }
    object->ShapeChanged();
    if (makeTransform) {
        made->OnParentChanged(false);
    }
    return object;
}

void World::Attach(GameObject& owner, std::unique_ptr<Component> component) {
    if (auto* incoming = FastCast<Transform>(component.get())) {
        const Transform& current = owner.GetTransform();
        if (typeid(*incoming) == typeid(Transform) || typeid(current) != typeid(Transform)) {
            throw InvalidOperationException("'" + owner.name() +
                                            "' already has its Transform; a game object has exactly one.");
        }
        ReplaceTransform(owner, std::unique_ptr<Transform>(static_cast<Transform*>(component.release())));
        return;
    }
    Component& added = *component;
    added.m_gameObject = &owner;
    added.m_gameObjectId = owner.m_id;
    added.m_transformId = owner.m_transformId;
    added.m_destroying = owner.m_destroying;
    owner.m_components.push_back(std::move(component));
    owner.ShapeChanged();
    Sync(added);
}

void World::ReplaceTransform(GameObject& owner, std::unique_ptr<Transform> incoming) {
    Transform& old = owner.GetTransform();
    if (IsRunning(old)) {
        throw InvalidOperationException("The Transform of '" + owner.name() +
                                        "' cannot be replaced while one of its own routines is running.");
    }
    incoming->m_gameObject = &owner;
    incoming->m_gameObjectId = owner.m_id;
    incoming->m_isTransform = true;
    incoming->m_awoken = true;
    incoming->m_started = true;
    incoming->m_destroying = owner.m_destroying;
    incoming->m_localPosition = old.m_localPosition;
    incoming->m_localEulerAngles = old.m_localEulerAngles;
    incoming->m_localScale = old.m_localScale;
    // Every handle to the old transform now reads the new one; the old one
    // leaves with the new one's fresh slot.
    std::swap(old.m_id, incoming->m_id);
    std::swap(old.m_instanceId, incoming->m_instanceId);
    incoming->m_transformId = incoming->m_id;
    auto& slots = ObjectTable::Slots();
    slots[incoming->m_id.index].object = incoming.get();
    slots[old.m_id.index].object = &old;
    // What was tied to the old transform goes with the new one.
    incoming->m_disposables = std::move(old.m_disposables);
    old.m_disposables.clear();
    incoming->m_routines = std::move(old.m_routines);
    old.m_routines.clear();
    for (RoutineRecord* record : incoming->m_routines) {
        record->owner = incoming.get();
    }
    Transform& placed = *incoming;
    owner.m_transform = &placed;
    std::unique_ptr<Component> previous = std::exchange(owner.m_components.front(), std::move(incoming));
    previous.reset();
    owner.ShapeChanged();
    placed.OnParentChanged(true);
}

GameObjectList& World::Siblings(GameObject& object) {
    return object.m_parent ? object.m_parent->m_children : object.m_scene->roots;
}

std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    auto& siblings = Siblings(object);
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    // Above the object as it was placed, and its own tree, which is left
    // without a parent.
    object.ShapeChanged();
    object.m_parent = nullptr;
    return owned;
}

void World::SetScene(GameObject& object, SceneData* scene) {
    SceneMoved();
    object.m_scene = scene;
    for (const auto& child : object.m_children) {
        SetScene(*child, scene);
    }
}

void World::Invoke(Component& component, void (Component::*callback)()) { InvokeNow(component, callback); }

[[gnu::always_inline]] inline void World::InvokeNow(Component& component, void (Component::*callback)()) {
    ++component.m_callDepth;
    try {
        (component.*callback)();
    } catch (...) {
        LogCurrentException("a component callback");
    }
    --component.m_callDepth;
}

void World::Sync(Component& component) {
    if (!component.m_isTransform) {
        SyncNow(component);
    }
}

[[gnu::always_inline]] inline void World::SyncNow(Component& component) {
    if (component.m_destroying) {
        return;
    }
    GameObject& owner = *component.m_gameObject;
    if (!owner.m_activeInHierarchy) {
        // Deactivation stops the routines, whether or not the component is
        // enabled; resumable ones wait for it to come back.
        if (!component.m_routines.empty()) {
            StopOrSuspendRoutines(component);
        }
        if (component.m_live) {
            // It runs no more, whether or not stopping its routines had it
            // destroyed.
            component.m_live = false;
            SetRuns(component, false);
            InvokeNow(component, &Component::OnDisable);
        }
        return;
    }
    if (!component.m_awoken) {
        if (buildDepth > 0) {
            if (!component.m_awakeQueued) {
                component.m_awakeQueued = true;
                awakeQueue.emplace_back(&component);
            }
            return;
        }
        component.m_awoken = true;
        InvokeNow(component, &Component::Awake);
        // Awake may have destroyed, disabled or deactivated it; the calls that
        // did so have already synced it.
        if (component.m_destroying || !owner.m_activeInHierarchy) {
            return;
        }
    }
    // Not being destroyed here: Awake's doing so has returned above.
    const bool wanted = component.m_enabled;
    if (wanted && !component.m_live) {
        component.m_live = true;
        SetRuns(component, true);
        if (!component.m_started && !component.m_startQueued) {
            component.m_startQueued = true;
            startQueue.emplace_back(&component);
        }
        if (suspendedCount != 0) {
            ResumeRoutines(component);
        }
        InvokeNow(component, &Component::OnEnable);
    } else if (!wanted && component.m_live) {
        component.m_live = false;
        SetRuns(component, false);
        if (!resumables.empty()) {
            SuspendRoutines(component);
        }
        InvokeNow(component, &Component::OnDisable);
    }
}

void World::SyncTree(GameObject& root) {
    const bool parentActive = root.m_parent ? root.m_parent->m_activeInHierarchy : true;
    // This switch's entries go behind those of the switches it is inside,
    // and leave with it, also when it throws.
    struct Entries {
        explicit Entries(SwitchedComponents& list_) : list(list_), first(list_.size) {}
        ~Entries() { list.size = first; }
        SwitchedComponents& list;
        const std::size_t first;
    } entries(switched);
    RecomputeActive(root, parentActive, switched);
    const std::size_t end = switched.size;
    // While no object or component has been deleted (the hierarchy
    // generation stands), every component collected is still there; once
    // one has (the generation only grows), each is found again through its
    // handle. A sync may switch another tree, whose entries may move these:
    // each is read anew by its index.
    const std::uint64_t collected = HierarchyGeneration();
    std::size_t i = entries.first;
    for (; i != end && HierarchyGeneration() == collected; ++i) {
        SyncNow(*switched.entries[i].component);
    }
    for (; i != end; ++i) {
        if (Component* component = switched.entries[i].handle.Get()) {
            SyncNow(*component);
        }
    }
}

void World::BeginBuild(SceneData& target) {
    buildTargets.push_back(&target);
    ++buildDepth;
}

void World::EndBuild() {
    buildTargets.pop_back();
    if (--buildDepth > 0) {
        return;
    }
    // Wake what the build made, in creation order; what waking makes wakes
    // at once (the build is over). The queue takes an emptied spare list in
    // exchange, so the next build queues into kept room.
    BorrowedList<> queued(spareComponentLists);
    std::swap(queued.list, awakeQueue);
    for (const auto& handle : queued.list) {
        if (Component* component = handle.Get()) {
            component->m_awakeQueued = false;
            Sync(*component);
        }
    }
}

void World::MarkTree(GameObject& object) {
    object.m_destroying = true;
    for (const auto& component : object.m_components) {
        MarkComponentDestroying(*component);
        StopRoutines(*component);
    }
    for (const auto& child : object.m_children) {
        MarkTree(*child);
    }
}

void World::MarkDestroyed(Object& object) {
    if (object.m_destroying) {
        return;
    }
    if (auto* gameObject = FastCast<GameObject>(&object)) {
        MarkTree(*gameObject);
    } else {
        auto& component = static_cast<Component&>(object);
        if (component.m_isTransform) {
            throw InvalidOperationException("Destroying the Transform of '" + component.name() +
                                            "' is not allowed; destroy its game object instead.");
        }
        MarkComponentDestroying(component);
        StopRoutines(component);
    }
    destroyQueue.emplace_back(&object);
}

bool World::IsBusy(const GameObject& object) const {
    for (const auto& component : object.m_components) {
        if (IsRunning(*component)) {
            return true;
        }
    }
    for (const auto& child : object.m_children) {
        if (IsBusy(*child)) {
            return true;
        }
    }
    return false;
}

void World::DestroyNow(Object& object) {
    if (auto* gameObject = FastCast<GameObject>(&object)) {
        if (IsBusy(*gameObject)) {
            throw InvalidOperationException("DestroyImmediate of '" + gameObject->name() +
                                            "' while one of its callbacks or routines is running; use Destroy there.");
        }
        FinalizeTree(*gameObject);
    } else {
        auto& component = static_cast<Component&>(object);
        if (component.m_isTransform) {
            throw InvalidOperationException("Destroying the Transform of '" + component.name() +
                                            "' is not allowed; destroy its game object instead.");
        }
        if (IsRunning(component)) {
            throw InvalidOperationException("DestroyImmediate of a component of '" + component.name() +
                                            "' while its own callback or routine is running; use Destroy there.");
        }
        FinalizeComponent(component);
    }
}

void World::FinalizeTree(GameObject& object) {
    Handle<GameObject> self(&object);
    if (!object.m_destroying) {
        MarkTree(object);
    }
    BorrowedList<> borrowed(spareComponentLists);
    std::vector<Handle<Component>>& components = borrowed.list;
    CollectComponents(object, components);
    for (const auto& handle : components) {
        Component* component = handle.Get();
        if (component && component->m_live) {
            SetLive(*component, false);
            Invoke(*component, &Component::OnDisable);
        }
    }
    for (const auto& handle : components) {
        Component* component = handle.Get();
        if (component && component->m_awoken) {
            component->m_awoken = false; // OnDestroy runs once
            Invoke(*component, &Component::OnDestroy);
        }
    }
    for (const auto& handle : components) {
        if (Component* component = handle.Get()) {
            auto disposables = std::move(component->m_disposables);
            disposables.clear();
        }
    }
    // A callback may have freed the object itself (DestroyImmediate of it).
    if (GameObject* alive = self.Get()) {
        Free(*alive);
    }
}

void World::FinalizeComponent(Component& component) {
    Handle<Component> self(&component);
    MarkComponentDestroying(component);
    StopRoutines(component);
    if (component.m_live) {
        SetLive(component, false);
        Invoke(component, &Component::OnDisable);
    }
    if (self.Get() && component.m_awoken) {
        component.m_awoken = false;
        Invoke(component, &Component::OnDestroy);
    }
    if (!self.Get()) {
        return;
    }
    {
        auto disposables = std::move(component.m_disposables);
        disposables.clear();
    }
    if (self.Get()) {
        Free(component);
    }
}

void World::Free(Object& object) {
    if (auto* gameObject = FastCast<GameObject>(&object)) {
        std::unique_ptr<GameObject> owned = Detach(*gameObject);
        owned.reset();
        return;
    }
    auto& component = static_cast<Component&>(object);
    component.m_gameObject->ShapeChanged();
    auto& list = component.m_gameObject->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        owned.reset();
    }
}

void World::FlushDestroyed() {
    // Each pass finalizes what was marked before it began; what its callbacks
    // mark waits for the next.
    for (int pass = 0; pass < Runtime::kDestroyFlushPasses && !destroyQueue.empty(); ++pass) {
        std::swap(destroyQueue, destroyBatch);
        for (const auto& handle : destroyBatch) {
            Object* object = handle.Get();
            if (!object) {
                continue;
            }
            if (auto* gameObject = FastCast<GameObject>(object)) {
                FinalizeTree(*gameObject);
            } else {
                FinalizeComponent(static_cast<Component&>(*object));
            }
        }
        destroyBatch.clear();
    }
    if (destroyQueue.empty()) {
        return;
    }
    std::swap(destroyQueue, destroyBatch);
    std::vector<Object*> leftovers;
    for (const auto& handle : destroyBatch) {
        if (Object* object = handle.Get()) {
            leftovers.push_back(object);
        }
    }
    LogLeftovers("The destroy flush", leftovers);
    // By handle: freeing a game object frees the marked objects of its tree.
    for (const auto& handle : destroyBatch) {
        if (Object* object = handle.Get()) {
            Free(*object);
        }
    }
    destroyBatch.clear();
}

void World::FinalizeRoots(const std::function<void(std::vector<Handle<GameObject>>&)>& collect,
                          const std::string& what) {
    std::vector<Handle<GameObject>> roots;
    collect(roots);
    for (int pass = 0; pass < Runtime::kDestroyFlushPasses && !roots.empty(); ++pass) {
        for (const auto& root : roots) {
            if (GameObject* object = root.Get()) {
                FinalizeTree(*object);
            }
        }
        roots.clear();
        collect(roots);
    }
    if (roots.empty()) {
        return;
    }
    std::vector<Object*> leftovers;
    leftovers.reserve(roots.size());
    for (const auto& root : roots) {
        leftovers.push_back(root.Get());
    }
    LogLeftovers(what, leftovers);
}

void World::LogLeftovers(const std::string& what, const std::vector<Object*>& leftovers) {
    std::string names;
    for (Object* object : leftovers) {
        names += names.empty() ? "" : ", ";
        names += TypeName(typeid(*object));
        if (FastCast<GameObject>(object)) {
            names += " '" + object->name() + "'";
        }
    }
    Log::Error(what + " gave up after " + std::to_string(Runtime::kDestroyFlushPasses) +
               " passes, its destroy callbacks still making or destroying objects; freed without their callbacks: " +
               names + ".");
}

// ---------------------------------------------------------------------------
// templates

Handle<GameObject> World::Instantiate(const std::shared_ptr<const TemplateEntry>& entry, Transform* parent) {
    GameObject* parentObject = parent ? parent->m_gameObject : nullptr;
    SceneData& scene = parentObject ? *parentObject->m_scene : BuildTarget();
    BeginBuild(scene);
    Handle<GameObject> root;
    try {
        root = Handle<GameObject>(Place(std::unique_ptr<GameObject>(new GameObject(entry)), parentObject, nullptr));
        entry->build(root);
    } catch (...) {
        // Nothing of the half-built tree has woken; free it without callbacks.
        if (GameObject* object = root.Get()) {
            Free(*object);
        }
        EndBuild();
        throw;
    }
    EndBuild();
    return root;
}

// ---------------------------------------------------------------------------
// routines

Coroutine World::StartRoutine(Component& owner, Routine routine) {
    if (owner.m_destroying || !owner.m_gameObject->m_activeInHierarchy) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner.name() +
                   "' is inactive or being destroyed.");
        return {};
    }
    auto record = Rx::detail::MakeShared<RoutineRecord>();
    record->owner = &owner;
    record->routine = std::move(routine);
    routines.push_back(record);
    owner.m_routines.push_back(record.get());
    Resume(*record, record->routine.Handle());
    return Coroutine(record);
}

void World::Resume(RoutineRecord& record, RoutineHandle target) {
    Component& owner = *record.owner;
    record.running = true;
    ++owner.m_callDepth;
    target.resume();
    --owner.m_callDepth;
    record.running = false;
    RoutineHandle root = record.routine.Handle();
    const bool ended = root.done();
    if (ended) {
        // Reported even when the routine's owner was destroyed while it ran.
        if (std::exception_ptr error = std::exchange(root.promise().error, nullptr)) {
            try {
                std::rethrow_exception(error);
            } catch (...) {
                LogCurrentException("a routine");
            }
        }
    }
    if (record.finished) {
        // Stopped while it ran: its frames go now that they are off the stack.
        record.routine.Reset();
        return;
    }
    if (ended) {
        StopRoutine(record);
    }
}

void World::StopRoutine(RoutineRecord& record) {
    if (record.finished && !record.routine) {
        return;
    }
    if (auto it = resumables.find(&record); it != resumables.end()) {
        suspendedCount -= it->second.suspended ? 1 : 0;
        resumables.erase(it);
    }
    record.finished = true;
    routinesDirty = true;
    if (record.owner) {
        auto& list = record.owner->m_routines;
        list.erase(std::remove(list.begin(), list.end(), &record), list.end());
    }
    if (!record.running) {
        // Destroying the frames runs the destructors of the routine's locals.
        Routine frames = std::move(record.routine);
        frames.Reset();
    }
}

void World::StopRoutines(Component& owner) {
    if (owner.m_routines.empty()) {
        return;
    }
    auto records = std::move(owner.m_routines);
    owner.m_routines.clear();
    for (RoutineRecord* record : records) {
        record->owner = nullptr;
        StopRoutine(*record);
    }
}

Coroutine World::StartResumableRoutine(Component& owner, Routine routine) {
    if (owner.m_destroying) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner.name() + "' is being destroyed.");
        return {};
    }
    auto record = Rx::detail::MakeShared<RoutineRecord>();
    record->owner = &owner;
    record->routine = std::move(routine);
    routines.push_back(record);
    owner.m_routines.push_back(record.get());
    resumables.emplace(record.get(), Suspension{});
    if (!owner.m_live) {
        // Its first step waits for the owner, like every later one.
        Suspend(*record);
        return Coroutine(record);
    }
    Resume(*record, record->routine.Handle());
    return Coroutine(record);
}

bool World::IsSuspended(const RoutineRecord& record) const {
    if (suspendedCount == 0) {
        return false;
    }
    auto it = resumables.find(&record);
    return it != resumables.end() && it->second.suspended;
}

void World::Suspend(RoutineRecord& record) {
    auto it = resumables.find(&record);
    if (it == resumables.end() || it->second.suspended || record.finished) {
        return;
    }
    it->second = {true, time, clock.Now() - startReading};
    ++suspendedCount;
}

void World::SuspendRoutines(Component& owner) {
    if (resumables.empty()) {
        return;
    }
    for (RoutineRecord* record : owner.m_routines) {
        Suspend(*record);
    }
}

void World::StopOrSuspendRoutines(Component& owner) {
    if (owner.m_routines.empty()) {
        return;
    }
    Rx::detail::SmallBlockVector<RoutineRecord*> kept;
    Rx::detail::SmallBlockVector<RoutineRecord*> stopped;
    for (RoutineRecord* record : owner.m_routines) {
        (resumables.contains(record) ? kept : stopped).push_back(record);
    }
    owner.m_routines = kept;
    for (RoutineRecord* record : stopped) {
        record->owner = nullptr;
        StopRoutine(*record);
    }
    for (RoutineRecord* record : kept) {
        Suspend(*record);
    }
}

void World::ResumeRoutines(Component& owner) {
    if (suspendedCount == 0) {
        return;
    }
    for (RoutineRecord* record : owner.m_routines) {
        auto it = resumables.find(record);
        if (it == resumables.end() || !it->second.suspended) {
            continue;
        }
        const Suspension suspension = it->second;
        it->second.suspended = false;
        --suspendedCount;
        if (!record->routine) {
            continue;
        }
        // The time spent suspended does not count towards the wait it is in.
        RoutineHandle leaf = record->routine.Handle();
        while (leaf.promise().child) {
            leaf = leaf.promise().child;
        }
        RoutinePromise& promise = leaf.promise();
        switch (promise.wait) {
        case WaitKind::ScaledTime:
            promise.until += time - suspension.scaledAt;
            break;
        case WaitKind::RealTime:
            promise.until += (clock.Now() - startReading) - suspension.realAt;
            break;
        case WaitKind::FixedStep:
            promise.suspendFixedStep = fixedStepCount;
            fixedWaitPending = true;
            break;
        default:
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// scenes

std::shared_ptr<SceneData> World::NewScene(std::string name, int buildIndex) {
    auto scene = std::make_shared<SceneData>();
    scene->handle = nextSceneHandle++;
    scene->name = std::move(name);
    scene->buildIndex = buildIndex;
    scene->world = this;
    return scene;
}

SceneData& World::DontDestroyOnLoadScene() {
    if (!dontDestroyOnLoad) {
        dontDestroyOnLoad = NewScene("DontDestroyOnLoad", -1);
        dontDestroyOnLoad->state = SceneState::Loaded;
        dontDestroyOnLoad->dontDestroyOnLoad = true;
    }
    return *dontDestroyOnLoad;
}

std::shared_ptr<SceneData> World::FindLoaded(std::string_view name) const {
    for (const auto& scene : scenes) {
        if (scene->state == SceneState::Loaded && scene->name == name) {
            return scene;
        }
    }
    return nullptr;
}

std::shared_ptr<SceneData> World::Shared(const SceneData* scene) const {
    if (dontDestroyOnLoad && dontDestroyOnLoad.get() == scene) {
        return dontDestroyOnLoad;
    }
    for (const auto& candidate : scenes) {
        if (candidate.get() == scene) {
            return candidate;
        }
    }
    return nullptr;
}

void World::ForEachLoadedScene(const std::function<void(SceneData&)>& visit) const {
    // A snapshot: a visit may load nothing, but it may make objects.
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i]->state != SceneState::Unloaded) {
            visit(*scenes[i]);
        }
    }
    if (dontDestroyOnLoad) {
        visit(*dontDestroyOnLoad);
    }
}

std::shared_ptr<AsyncOperation> World::Queue(SceneRequest request) {
    request.frame = frameCount;
    if (!request.sync) {
        request.operation = std::make_shared<AsyncOperation>();
    }
    auto operation = request.operation;
    sceneRequests.push_back(std::move(request));
    return operation;
}

void World::RunQueuedSceneRequests(bool syncOnly) {
    // Requests are kept in the order they were made, so every request of an
    // earlier frame is at the front.
    while (!sceneRequests.empty() && sceneRequests.front().frame < frameCount &&
           (!syncOnly || sceneRequests.front().sync)) {
        SceneRequest request = std::move(sceneRequests.front());
        sceneRequests.erase(sceneRequests.begin());
        if (!request.failure.empty()) {
            if (request.operation) {
                request.operation->Fail(request.failure);
            }
            continue;
        }
        try {
            switch (request.kind) {
            case SceneRequest::Kind::Load:
                CompleteLoad(request);
                break;
            case SceneRequest::Kind::Unload:
                CompleteUnload(request);
                break;
            case SceneRequest::Kind::Nothing:
                if (request.operation) {
                    request.operation->Complete();
                }
                break;
            }
        } catch (...) {
            LogCurrentException("a scene load");
            if (request.operation && !request.operation->IsDone()) {
                request.operation->Fail("The scene operation failed; see the logged exception.");
            }
        }
    }
}

void World::CompleteLoad(SceneRequest& request) {
    const SceneEntry& entry = *request.entry;
    std::shared_ptr<SceneData> scene = NewScene(entry.name, entry.buildIndex);
    scenes.push_back(scene);
    BeginBuild(*scene);
    std::shared_ptr<SceneData> previous = activeScene;
    if (request.mode == LoadSceneMode::Single) {
        // The new scene is the home of anything made while the others go.
        activeScene = scene;
        std::vector<std::shared_ptr<SceneData>> leaving;
        for (const auto& loaded : scenes) {
            if (loaded != scene && loaded->state != SceneState::Unloaded) {
                leaving.push_back(loaded);
            }
        }
        for (const auto& old : leaving) {
            UnloadNow(old);
        }
    }
    try {
        entry.build(Scene(scene));
    } catch (...) {
        LogCurrentException(("the builder of scene '" + entry.name + "'").c_str());
    }
    scene->state = SceneState::Loaded;
    EndBuild();
    if (request.mode == LoadSceneMode::Single && previous != scene) {
        activeSceneChanged.OnNext(ActiveSceneChange{Scene(previous), Scene(scene)});
    }
    sceneLoaded.OnNext(SceneLoadedEvent{Scene(scene), request.mode});
    if (request.operation) {
        request.operation->Complete();
    }
}

void World::CompleteUnload(SceneRequest& request) {
    const std::shared_ptr<SceneData>& scene = request.target;
    if (scene->state != SceneState::Loaded) {
        const std::string error = "Scene '" + scene->name + "' cannot be unloaded: it is not loaded.";
        Log::Error(error);
        request.operation->Fail(error);
        return;
    }
    const auto loadedCount =
        std::count_if(scenes.begin(), scenes.end(), [](const auto& s) { return s->state != SceneState::Unloaded; });
    if (loadedCount <= 1) {
        const std::string error = "Scene '" + scene->name + "' cannot be unloaded: it is the last loaded scene.";
        Log::Error(error);
        request.operation->Fail(error);
        return;
    }
    const bool wasActive = activeScene == scene;
    UnloadNow(scene);
    if (wasActive) {
        std::shared_ptr<SceneData> next;
        for (const auto& loaded : scenes) {
            if (loaded->state != SceneState::Unloaded) {
                next = loaded;
                break;
            }
        }
        activeScene = next;
        activeSceneChanged.OnNext(ActiveSceneChange{Scene(scene), Scene(next)});
    }
    request.operation->Complete();
}

void World::UnloadNow(const std::shared_ptr<SceneData>& scene) {
    FinalizeRoots(
        [&](std::vector<Handle<GameObject>>& roots) {
            for (const auto& root : scene->roots) {
                roots.emplace_back(root.get());
            }
        },
        "The unload of scene '" + scene->name + "'");
    // What the passes left is deleted here, as Free would, without callbacks.
    scene->roots.clear();
    HierarchyChanged();
    scene->state = SceneState::Unloaded;
    std::erase(scenes, scene);
    sceneUnloaded.OnNext(Scene(scene));
}

void World::SetActive(const std::shared_ptr<SceneData>& scene, bool notify) {
    if (scene == activeScene) {
        return;
    }
    std::shared_ptr<SceneData> previous = std::exchange(activeScene, scene);
    if (notify) {
        activeSceneChanged.OnNext(ActiveSceneChange{Scene(previous), Scene(scene)});
    }
}

} // namespace Engine::Detail
