// The frame loop: one Runtime::Tick over many live components that do
// nothing, and the heap allocations a steady frame makes (goal: none); the
// same with components and routines that take part in the fixed steps.
//
// Beside them, in the same run: a tick over 10,000 components without an
// Update of their own (goal: under 5 us, since the loops never visit them), a
// tick over 10,000 components with an empty Update, and its anchor, a loop of
// 10,000 plain virtual calls on as many heap objects (goal: the tick at most
// 1.5 times the loop), also measured in pairs so that load changes cancel.
//
// And the life of a small object tree as units on a lane have it: one
// template instance built, woken and started, and an older one destroyed, per
// iteration, with 50 alive; `allocs_per_instance` counts the heap allocations
// of a whole cycle, the template's own components included. Beside it the
// reads that every frame makes of components: each component's game object
// and transform, and each object's transform; and pooled trees switched on
// and off while cold.

#include "bench/support/CountingAllocator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <new>
#include <vector>

namespace {

class Idle : public Engine::Component {};

// Has an Update of its own, which does nothing.
class EmptyUpdate : public Engine::Component {
protected:
    void Update() override {}
};

// The anchor: an object with one virtual function and nothing else.
class Plain {
public:
    virtual ~Plain() = default;
    virtual void Call() {}
};

class PlainDerived final : public Plain {
public:
    [[gnu::noinline]] void Call() override { benchmark::ClobberMemory(); }
};

// Waits a frame, for ever: a routine that is resumed every frame.
class Waiter : public Engine::Component {
public:
    static Engine::Routine Loop() {
        for (;;) {
            co_await Engine::NextFrame{};
        }
    }

protected:
    void Start() override { StartCoroutine(Loop()); }
};

// Counts its fixed steps, and runs a routine that waits for each of them.
class FixedWorker : public Engine::Component {
public:
    static Engine::Routine Loop() {
        for (;;) {
            co_await Engine::WaitForFixedUpdate{};
        }
    }
    long steps = 0;

protected:
    void Start() override { StartCoroutine(Loop()); }
    void FixedUpdate() override { benchmark::DoNotOptimize(++steps); }
};

struct World {
    explicit World(int components, int routines, int fixedWorkers = 0, int emptyUpdates = 0) {
        auto clock = std::make_unique<Engine::ManualClock>();
        this->clock = clock.get();
        runtime = std::make_unique<Engine::Runtime>(std::move(clock));
        for (int i = 0; i < components; ++i) {
            // Ten components per object, as screens have.
            if (i % 10 == 0) {
                current = Engine::GameObject::Create("Object");
            }
            current->AddComponent<Idle>();
        }
        for (int i = 0; i < routines; ++i) {
            Engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
        }
        for (int i = 0; i < fixedWorkers; ++i) {
            Engine::GameObject::Create("FixedWorker")->AddComponent<FixedWorker>();
        }
        for (int i = 0; i < emptyUpdates; ++i) {
            if (i % 10 == 0) {
                current = Engine::GameObject::Create("Object");
            }
            current->AddComponent<EmptyUpdate>();
        }
        // Start everything and let the buffers settle.
        for (int i = 0; i < 4; ++i) {
            Tick();
        }
    }
    void Tick() {
        clock->Advance(1.0 / 60.0);
        runtime->Tick();
    }

    Engine::ManualClock* clock = nullptr;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::Handle<Engine::GameObject> current;
};

void BM_TickIdleComponents(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const long before = BenchSupport::Allocations();
    long ticks = 0;
    for (auto _ : state) {
        world.Tick();
        ++ticks;
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(ticks));
    state.counters["components"] = static_cast<double>(state.range(0));
    state.counters["routines"] = static_cast<double>(state.range(1));
}

// 60 frames a second against 50 fixed steps: most frames run one step.
void BM_TickFixedSteps(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), 0, static_cast<int>(state.range(1)));
    const long before = BenchSupport::Allocations();
    long ticks = 0;
    for (auto _ : state) {
        world.Tick();
        ++ticks;
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(ticks));
    state.counters["fixed_workers"] = static_cast<double>(state.range(1));
}

// 10,000 components with an empty Update, ten to an object.
void BM_TickEmptyUpdates(benchmark::State& state) {
    World world(0, 0, 0, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.Tick();
    }
    state.counters["components"] = static_cast<double>(state.range(0));
}

// The anchor of BM_TickEmptyUpdates: one virtual call on each of as many heap objects.
void BM_PlainVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> objects;
    for (long i = 0; i < state.range(0); ++i) {
        objects.push_back(std::make_unique<PlainDerived>());
    }
    for (auto _ : state) {
        for (const auto& object : objects) {
            object->Call();
        }
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
}

// The goal's ratio measured in pairs: each iteration runs a block of ticks
// over 10,000 components with an empty Update and a block of as many loops of
// 10,000 plain virtual calls, one right after the other, so that a change of
// the machine's load shows on both sides of the ratio instead of in it. Each
// side runs a block at a time, so neither evicts the other's memory between
// two of its runs. The time reported is a block of ticks'; `tick_us` and
// `plain_us` are one tick's and one loop's, and `ratio` the ticks' time over
// the loops', summed over the pairs.
void BM_TickEmptyUpdatesOverPlainCalls(benchmark::State& state) {
    constexpr int kBlock = 50;
    const auto count = static_cast<int>(state.range(0));
    World world(0, 0, 0, count);
    std::vector<std::unique_ptr<Plain>> objects;
    for (int i = 0; i < count; ++i) {
        objects.push_back(std::make_unique<PlainDerived>());
    }
    std::chrono::steady_clock::duration ticks{};
    std::chrono::steady_clock::duration plain{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i) {
            world.Tick();
        }
        const auto middle = std::chrono::steady_clock::now();
        for (int i = 0; i < kBlock; ++i) {
            for (const auto& object : objects) {
                object->Call();
            }
            benchmark::ClobberMemory();
        }
        const auto end = std::chrono::steady_clock::now();
        ticks += middle - start;
        plain += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double runs = static_cast<double>(state.iterations()) * kBlock;
    if (runs > 0 && plain.count() > 0) {
        state.counters["plain_us"] = std::chrono::duration<double, std::micro>(plain).count() / runs;
        state.counters["tick_us"] = std::chrono::duration<double, std::micro>(ticks).count() / runs;
        state.counters["ratio"] =
            std::chrono::duration<double>(ticks).count() / std::chrono::duration<double>(plain).count();
    }
    state.counters["components"] = static_cast<double>(count);
}

// A part of a unit's model: it has an Update of its own.
class Part : public Engine::Component {
public:
    float value = 0.0f;

protected:
    void Update() override { benchmark::DoNotOptimize(value += 1.0f); }
};

// A root with a body and two limbs under it, each with a part or two.
void BuildUnit(const Engine::Handle<Engine::GameObject>& root) {
    root->AddComponent<Part>();
    root->AddComponent<Idle>();
    auto body = Engine::GameObject::Create("Body", root->transform());
    body->AddComponent<Part>();
    for (const char* name : {"ArmFront", "ArmBack"}) {
        auto limb = Engine::GameObject::Create(name, body->transform());
        limb->AddComponent<Part>();
        limb->AddComponent<Idle>();
    }
}

void BM_InstantiateAndDestroy(benchmark::State& state) {
    constexpr std::size_t kAlive = 50;
    World world(0, 0);
    Engine::Templates::Register("Templates/Bench/Unit", BuildUnit);
    const Engine::Template unit = Engine::Templates::Find("Templates/Bench/Unit");
    std::deque<Engine::Handle<Engine::GameObject>> alive;
    const auto cycle = [&] {
        alive.push_back(Engine::Instantiate(unit));
        if (alive.size() > kAlive) {
            Engine::Object::Destroy(alive.front());
            alive.pop_front();
        }
        world.Tick();
    };
    // Fill the lane and let the engine's lists grow to their size.
    for (std::size_t i = 0; i < 2 * kAlive; ++i) {
        cycle();
    }
    const long before = BenchSupport::Allocations();
    long cycles = 0;
    for (auto _ : state) {
        cycle();
        ++cycles;
    }
    state.counters["allocs_per_instance"] =
        benchmark::Counter(static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(cycles));
    state.counters["objects_per_instance"] = 4;
}

void BM_ComponentAccessors(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), 0);
    const auto components = Engine::Object::FindObjectsOfType<Idle>();
    std::vector<Idle*> pointers;
    for (const auto& component : components) {
        pointers.push_back(component.Get());
    }
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (Idle* component : pointers) {
            sum += component->gameObject().SlotIndex() + component->transform().SlotIndex();
            sum += component->gameObject()->transform().Generation();
            benchmark::DoNotOptimize(&component->gameObject()->GetTransform());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["components"] = static_cast<double>(state.range(0));
}

// Told when it is switched on and off, as the parts of a pooled popup are.
class Switched : public Engine::Component {
protected:
    void OnEnable() override { benchmark::DoNotOptimize(this); }
    void OnDisable() override { benchmark::DoNotOptimize(this); }
};

// Pooled trees switched on and off as a battle's damage popups are: a root
// with three parts and a child with two, a few thousand of them, each
// switched on in its turn and off half a round later, so that the tree is
// cold (out of the core's caches) at each switch. The time is that of 64
// switches on and 64 off.
void BM_SwitchColdTrees(benchmark::State& state) {
    constexpr std::size_t kSwitches = 64;
    const auto count = static_cast<std::size_t>(state.range(0));
    World world(0, 0);
    std::vector<Engine::Handle<Engine::GameObject>> roots;
    for (std::size_t i = 0; i < count; ++i) {
        auto root = Engine::GameObject::Create("Popup");
        for (int c = 0; c < 3; ++c) {
            root->AddComponent<Switched>();
        }
        auto value = Engine::GameObject::Create("Value", root->transform());
        for (int c = 0; c < 2; ++c) {
            value->AddComponent<Switched>();
        }
        roots.push_back(root);
    }
    world.Tick();
    for (std::size_t i = 0; i < count / 2; ++i) {
        roots[i]->SetActive(false);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < kSwitches; ++k) {
            roots[next]->SetActive(true);
            roots[(next + count / 2) % count]->SetActive(false);
            next = (next + 1) % count;
        }
    }
    state.counters["trees"] = static_cast<double>(count);
}

BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwitchColdTrees)->ArgNames({"trees"})->Arg(4096)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_ComponentAccessors)->ArgNames({"components"})->Arg(10000)->Unit(benchmark::kMicrosecond);

// Ten repetitions each, so the noise of a loaded machine shows beside the ratio.
BENCHMARK(BM_TickEmptyUpdates)
    ->ArgNames({"components"})
    ->Arg(1000)
    ->Arg(10000)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainVirtualCalls)
    ->ArgNames({"objects"})
    ->Arg(1000)
    ->Arg(10000)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_TickEmptyUpdatesOverPlainCalls)
    ->ArgNames({"components"})
    ->Arg(10000)
    ->UseManualTime()
    ->MinTime(0.2)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_TickFixedSteps)
    ->ArgNames({"components", "fixed_workers"})
    ->Args({10000, 100})
    ->Args({10000, 1000})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_TickIdleComponents)
    ->ArgNames({"components", "routines"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1000})
    ->Unit(benchmark::kMicrosecond);

} // namespace
