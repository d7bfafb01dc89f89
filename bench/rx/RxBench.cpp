// Cost of publishing on a subject: one OnNext to 1, 10 and 50 observers, plain
// and through a short operator chain, and how many heap allocations one
// OnNext makes once the subscriptions exist (the goal is none); the cost of
// subscribing and disposing, and of a frame timeline's Pump.

#include "bench/support/CountingAllocator.h"

#include "engine/rx/FrameClock.h"
#include "engine/rx/FrameTimeline.h"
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

// Runs the timed loop of one subscription made and disposed, and reports the
// allocations it made per subscription.
template <class SubscribeOnce>
void MeasureSubscriptions(benchmark::State& state, SubscribeOnce subscribeOnce) {
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        Rx::Disposable subscription = subscribeOnce();
        subscription.Dispose();
    }
    const std::size_t allocations = BenchSupport::Allocations() - before;
    state.counters["allocs_per_subscription"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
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

// Subscribing and disposing one observer beside 10 others: subscribing is the
// place that allocates (the observer and its place in the list), disposing
// allocates nothing.
void SubscribeAndDispose(benchmark::State& state) {
    Rx::Subject<int> subject;
    std::vector<Rx::Disposable> others;
    for (int i = 0; i < state.range(0); ++i) {
        others.push_back(subject.Subscribe([](const int&) {}));
    }
    MeasureSubscriptions(state, [&] { return subject.Subscribe([](const int&) {}); });
}
BENCHMARK(SubscribeAndDispose)->Arg(10);

// The same through a filter, as most chains in the battle are.
void SubscribeAndDisposeThroughWhere(benchmark::State& state) {
    Rx::Subject<int> subject;
    std::vector<Rx::Disposable> others;
    for (int i = 0; i < state.range(0); ++i) {
        others.push_back(subject.Subscribe([](const int&) {}));
    }
    auto positive = subject.Where([](const int& v) { return v > 0; });
    MeasureSubscriptions(state, [&] { return positive.Subscribe([](const int&) {}); });
}
BENCHMARK(SubscribeAndDisposeThroughWhere)->Arg(10);

// One frame of a timeline with N every-frame subscribers.
void TimelinePumpEveryUpdate(benchmark::State& state) {
    Rx::FrameTimeline timeline;
    Rx::FrameClock::Bind(&timeline);
    long sum = 0;
    std::vector<Rx::Disposable> subscriptions;
    for (int i = 0; i < state.range(0); ++i) {
        subscriptions.push_back(Rx::Observable<>::EveryUpdate().Subscribe([&sum](const long& frame) { sum += frame; }));
    }
    timeline.Pump(0.0f, 0.0f);
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        timeline.Pump(1 / 60.0f, 1 / 60.0f);
    }
    const std::size_t allocations = BenchSupport::Allocations() - before;
    state.counters["allocs_per_Pump"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(sum);
    subscriptions.clear();
    Rx::FrameClock::Bind(nullptr);
}
BENCHMARK(TimelinePumpEveryUpdate)->Arg(1)->Arg(50);

// Subscribing to the every-frame stream and disposing, beside 10 others.
void EveryUpdateSubscribeAndDispose(benchmark::State& state) {
    Rx::FrameTimeline timeline;
    Rx::FrameClock::Bind(&timeline);
    std::vector<Rx::Disposable> others;
    for (int i = 0; i < state.range(0); ++i) {
        others.push_back(Rx::Observable<>::EveryUpdate().Subscribe([](const long&) {}));
    }
    auto everyUpdate = Rx::Observable<>::EveryUpdate();
    MeasureSubscriptions(state, [&] { return everyUpdate.Subscribe([](const long&) {}); });
    others.clear();
    Rx::FrameClock::Bind(nullptr);
}
BENCHMARK(EveryUpdateSubscribeAndDispose)->Arg(10);

} // namespace
