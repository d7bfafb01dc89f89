// Cost of publishing on a subject: one OnNext to 1, 10 and 50 observers, plain
// and through a short operator chain, and how many heap allocations one
// OnNext makes once the subscriptions exist (the goal is none).

#include "bench/support/CountingAllocator.h"

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Runs the timed loop and reports the allocations it made per OnNext.
template <class Publish>
void Measure(benchmark::State& state, Publish publish) {
    publish(0); // first delivery outside the count
    const std::size_t before = BenchSupport::Allocations();
    int value = 0;
    for (auto _ : state) {
        publish(++value);
    }
    const std::size_t allocations = BenchSupport::Allocations() - before;
    state.counters["allocs_per_OnNext"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["subscribers"] = static_cast<double>(state.range(0));
}

void SubjectOnNext(benchmark::State& state) {
    Rx::Subject<int> subject;
    long sum = 0;
    std::vector<Rx::Disposable> subscriptions;
    for (int i = 0; i < state.range(0); ++i) {
        subscriptions.push_back(subject.Subscribe([&sum](const int& v) { sum += v; }));
    }
    Measure(state, [&](int v) { subject.OnNext(v); });
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(SubjectOnNext)->Arg(1)->Arg(10)->Arg(50);

void SubjectOnNextThroughWhereAndSelect(benchmark::State& state) {
    Rx::Subject<int> subject;
    long sum = 0;
    std::vector<Rx::Disposable> subscriptions;
    for (int i = 0; i < state.range(0); ++i) {
        subscriptions.push_back(subject.Where([](const int& v) { return v >= 0; })
                                    .Select([](const int& v) { return v * 2L; })
                                    .Subscribe([&sum](const long& v) { sum += v; }));
    }
    Measure(state, [&](int v) { subject.OnNext(v); });
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(SubjectOnNextThroughWhereAndSelect)->Arg(1)->Arg(10)->Arg(50);

void ReactivePropertySetValue(benchmark::State& state) {
    Rx::ReactiveProperty<int> property(0);
    long sum = 0;
    std::vector<Rx::Disposable> subscriptions;
    for (int i = 0; i < state.range(0); ++i) {
        subscriptions.push_back(property.Subscribe([&sum](const int& v) { sum += v; }));
    }
    Measure(state, [&](int v) { property.SetValue(v); });
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(ReactivePropertySetValue)->Arg(1)->Arg(50);

// Subscribing and disposing one observer beside 10 others: the copy-on-write
// list makes subscription the place that allocates.
void SubscribeAndDispose(benchmark::State& state) {
    Rx::Subject<int> subject;
    std::vector<Rx::Disposable> others;
    for (int i = 0; i < state.range(0); ++i) {
        others.push_back(subject.Subscribe([](const int&) {}));
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        Rx::Disposable subscription = subject.Subscribe([](const int&) {});
        subscription.Dispose();
    }
    const std::size_t allocations = BenchSupport::Allocations() - before;
    state.counters["allocs_per_subscription"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(SubscribeAndDispose)->Arg(10);

} // namespace
