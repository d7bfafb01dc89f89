// The frame loop: one Runtime::Tick over many live components that do
// nothing, and the heap allocations a steady frame makes (goal: none); the
// same with components and routines that take part in the fixed steps.
//
// Beside them, in the same run: a tick over 10,000 components without an
// Update of their own (goal: under 5 us, since the loops never visit them), a
// tick over 10,000 components with an empty Update, and its anchor, a loop of
// 10,000 plain virtual calls on as many heap objects (goal: the tick at most
// 1.5 times the loop).

#include "bench/support/CountingAllocator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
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

BENCHMARK(BM_TickEmptyUpdates)->ArgNames({"components"})->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainVirtualCalls)->ArgNames({"objects"})->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
