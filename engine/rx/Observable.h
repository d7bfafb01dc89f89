#pragma once
// Streams and their operators.
//
// An Observable<T> is a copyable handle to something that can be subscribed
// to: a subject, a reactive property, a frame source, or an operator over
// another stream. Copies refer to the same stream. Subscribing returns the
// subscription as a move-only Disposable; dropping it ends the subscription.
//
// Delivery is synchronous: a value reaches every observer inside the call that
// publishes it, in subscription order. What an observer's chain throws while
// handling a value never unwinds into the publisher: the observer is detached
// and the error travels down its chain to its error handler, or, without one,
// to the engine log.
//
// Observable<> (that is Observable<void>) holds the stream factories:
// Return, Empty, Never, Throw, Create, Merge and the frame sources Timer,
// Interval, TimerFrame, EveryUpdate and ObserveEveryValueChanged.

#include "engine/base/Exceptions.h"
#include "engine/base/TimeSpan.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/FrameClock.h"
#include "engine/rx/FrameTimeline.h"
#include "engine/rx/Observer.h"
#include "engine/rx/Unit.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Rx {

template <class T = void>
class Observable;

// What an Observable stands for.
template <class T>
class ISource {
public:
    virtual ~ISource() = default;
    virtual Disposable Subscribe(const Observer<T>& observer) = 0;
};

namespace detail {

// Frame deltas are floats; ten frames of 0.1 or 0.9 + 0.1 do not add up to
// exactly one second in double. Durations count as reached within this
// tolerance, so a timer never fires a frame late for want of a rounding error.
inline constexpr double kTimeTolerance = 1e-6;

template <class T>
class FunctionSource final : public ISource<T> {
public:
    explicit FunctionSource(std::function<Disposable(const Observer<T>&)> subscribe)
        : m_subscribe(std::move(subscribe)) {}
    Disposable Subscribe(const Observer<T>& observer) override { return m_subscribe(observer); }

private:
    std::function<Disposable(const Observer<T>&)> m_subscribe;
};

template <class T>
Observable<T> MakeObservable(std::function<Disposable(const Observer<T>&)> subscribe);

// Base of the operators: one observer between an upstream and a downstream.
// Stop() ends the upstream subscription; once stopped the sink passes nothing
// on. The upstream handle may arrive after the sink has already stopped (a
// source that answers during Subscribe); it is then disposed at once.
template <class TIn, class TOut>
class Sink : public IObserver<TIn> {
public:
    explicit Sink(Observer<TOut> downstream) : m_downstream(std::move(downstream)) {}

    void SetUpstream(Disposable upstream) {
        if (m_stopped) {
            upstream.Dispose();
        } else {
            m_upstream = std::move(upstream);
        }
    }

    void Stop() {
        m_stopped = true;
        Disposable upstream = std::move(m_upstream);
        upstream.Dispose();
    }

    bool Stopped() const { return m_stopped; }

    void OnError(std::exception_ptr error) override {
        if (m_stopped) {
            return;
        }
        Stop();
        m_downstream.OnError(std::move(error));
    }

    void OnCompleted() override {
        if (m_stopped) {
            return;
        }
        Stop();
        m_downstream.OnCompleted();
    }

protected:
    // Passes a last value and then the end. The sink stops first so that a
    // value published again from inside the handler is not passed twice; a
    // throw from the handler then goes to the downstream's error path itself.
    void EmitLast(const TOut& value) {
        Stop();
        if (std::exception_ptr error = TryNext(m_downstream, value)) {
            m_downstream.OnError(std::move(error));
            return;
        }
        m_downstream.OnCompleted();
    }

    void Fail(std::exception_ptr error) {
        Stop();
        m_downstream.OnError(std::move(error));
    }

    Observer<TOut> m_downstream;

private:
    Disposable m_upstream;
    bool m_stopped = false;
};

// Subscribes a new TSink to source and returns the handle that stops it.
template <class TSink, class TIn, class... Args>
Disposable Attach(const Observable<TIn>& source, Args&&... args);

template <class T>
class WhereSink final : public Sink<T, T> {
public:
    WhereSink(Observer<T> downstream, std::function<bool(const T&)> predicate)
        : Sink<T, T>(std::move(downstream)), m_predicate(std::move(predicate)) {}
    void OnNext(const T& value) override {
        if (!this->Stopped() && m_predicate(value)) {
            this->m_downstream.OnNext(value);
        }
    }

private:
    std::function<bool(const T&)> m_predicate;
};

template <class T, class U>
class SelectSink final : public Sink<T, U> {
public:
    SelectSink(Observer<U> downstream, std::function<U(const T&)> selector)
        : Sink<T, U>(std::move(downstream)), m_selector(std::move(selector)) {}
    void OnNext(const T& value) override {
        if (!this->Stopped()) {
            this->m_downstream.OnNext(m_selector(value));
        }
    }

private:
    std::function<U(const T&)> m_selector;
};

template <class T>
class TakeSink final : public Sink<T, T> {
public:
    TakeSink(Observer<T> downstream, int count) : Sink<T, T>(std::move(downstream)), m_remaining(count) {}
    void OnNext(const T& value) override {
        if (this->Stopped()) {
            return;
        }
        if (--m_remaining <= 0) {
            this->EmitLast(value);
        } else {
            this->m_downstream.OnNext(value);
        }
    }

private:
    int m_remaining;
};

template <class T>
class TakeWhileSink final : public Sink<T, T> {
public:
    TakeWhileSink(Observer<T> downstream, std::function<bool(const T&)> predicate)
        : Sink<T, T>(std::move(downstream)), m_predicate(std::move(predicate)) {}
    void OnNext(const T& value) override {
        if (this->Stopped()) {
            return;
        }
        if (m_predicate(value)) {
            this->m_downstream.OnNext(value);
        } else {
            this->OnCompleted();
        }
    }

private:
    std::function<bool(const T&)> m_predicate;
};

template <class T>
class SkipSink final : public Sink<T, T> {
public:
    SkipSink(Observer<T> downstream, int count) : Sink<T, T>(std::move(downstream)), m_remaining(count) {}
    void OnNext(const T& value) override {
        if (this->Stopped()) {
            return;
        }
        if (m_remaining > 0) {
            --m_remaining;
            return;
        }
        this->m_downstream.OnNext(value);
    }

private:
    int m_remaining;
};

template <class T>
class FirstSink final : public Sink<T, T> {
public:
    FirstSink(Observer<T> downstream, std::function<bool(const T&)> predicate)
        : Sink<T, T>(std::move(downstream)), m_predicate(std::move(predicate)) {}
    void OnNext(const T& value) override {
        if (!this->Stopped() && (!m_predicate || m_predicate(value))) {
            this->EmitLast(value);
        }
    }
    void OnCompleted() override {
        if (!this->Stopped()) {
            this->Fail(std::make_exception_ptr(Engine::InvalidOperationException("Sequence contains no elements.")));
        }
    }

private:
    std::function<bool(const T&)> m_predicate;
};

template <class T>
class DistinctUntilChangedSink final : public Sink<T, T> {
public:
    using Sink<T, T>::Sink;
    void OnNext(const T& value) override {
        if (this->Stopped() || (m_last && *m_last == value)) {
            return;
        }
        m_last = value;
        this->m_downstream.OnNext(value);
    }

private:
    std::optional<T> m_last;
};

template <class T>
class DoSink final : public Sink<T, T> {
public:
    DoSink(Observer<T> downstream, std::function<void(const T&)> action)
        : Sink<T, T>(std::move(downstream)), m_action(std::move(action)) {}
    void OnNext(const T& value) override {
        if (this->Stopped()) {
            return;
        }
        m_action(value);
        this->m_downstream.OnNext(value);
    }

private:
    std::function<void(const T&)> m_action;
};

// Passes a value, then drops every value until `seconds` have passed on the
// frame clock since the one it passed.
template <class T>
class ThrottleFirstSink final : public Sink<T, T> {
public:
    ThrottleFirstSink(Observer<T> downstream, double seconds, bool ignoreTimeScale)
        : Sink<T, T>(std::move(downstream)), m_seconds(seconds), m_ignoreTimeScale(ignoreTimeScale) {}
    void OnNext(const T& value) override {
        if (this->Stopped()) {
            return;
        }
        const double now = m_ignoreTimeScale ? FrameClock::UnscaledTime() : FrameClock::Time();
        // A clock that went back (another timeline bound, as a new runtime's)
        // opens the gate rather than closing it for the time it had run.
        if (m_passed && now >= m_passedAt && now - m_passedAt < m_seconds - kTimeTolerance) {
            return;
        }
        m_passed = true;
        m_passedAt = now;
        this->m_downstream.OnNext(value);
    }

private:
    double m_seconds;
    bool m_ignoreTimeScale;
    bool m_passed = false;
    double m_passedAt = 0;
};

// A source written by hand (Observable<>::Create) is guarded like the
// built-in ones: a throw from the chain stops it and becomes the chain's error.
template <class T>
class GuardedSink final : public Sink<T, T> {
public:
    using Sink<T, T>::Sink;
    void OnNext(const T& value) override {
        if (this->Stopped()) {
            return;
        }
        if (std::exception_ptr error = TryNext(this->m_downstream, value)) {
            this->Fail(std::move(error));
        }
    }
    void OnError(std::exception_ptr error) override {
        if (!this->Stopped()) {
            this->Stop();
            DeliverError(this->m_downstream, std::move(error));
        }
    }
    void OnCompleted() override {
        if (!this->Stopped()) {
            this->Stop();
            DeliverCompleted(this->m_downstream);
        }
    }
};

template <class T>
Disposable SubscribeMerge(const std::vector<Observable<T>>& sources, const Observer<T>& downstream);

template <class T, class U>
Disposable SubscribeTakeUntil(const Observable<T>& source, const Observable<U>& other, const Observer<T>& downstream);

} // namespace detail

template <class T>
class Observable {
public:
    using ValueType = T;
    using OnNextHandler = std::function<void(const T&)>;
    using OnErrorHandler = std::function<void(std::exception_ptr)>;
    using OnCompletedHandler = std::function<void()>;

    // A null stream: subscribing to it throws Engine::NullReferenceException.
    Observable() = default;
    explicit Observable(std::shared_ptr<ISource<T>> source) : m_source(std::move(source)) {}

    explicit operator bool() const { return static_cast<bool>(m_source); }

    Disposable Subscribe(Observer<T> observer) const {
        if (!m_source) {
            throw Engine::NullReferenceException("Subscribe on a null stream");
        }
        return m_source->Subscribe(observer);
    }
    // Subscribes for the side effects of the chain alone; an error is logged.
    Disposable Subscribe() const { return Subscribe(Observer<T>(OnNextHandler())); }
    Disposable Subscribe(OnNextHandler onNext) const { return Subscribe(Observer<T>(std::move(onNext))); }
    Disposable Subscribe(OnNextHandler onNext, OnErrorHandler onError) const {
        return Subscribe(Observer<T>(std::move(onNext), std::move(onError)));
    }
    Disposable Subscribe(OnNextHandler onNext, OnCompletedHandler onCompleted) const {
        return Subscribe(Observer<T>(std::move(onNext), {}, std::move(onCompleted)));
    }
    Disposable Subscribe(OnNextHandler onNext, OnErrorHandler onError, OnCompletedHandler onCompleted) const {
        return Subscribe(Observer<T>(std::move(onNext), std::move(onError), std::move(onCompleted)));
    }
    // A lambda or function object, kept as it is in the observer (one heap
    // block less than going through std::function); it takes the value, or,
    // for signals, nothing.
    template <detail::DirectHandler<T> F>
    Disposable Subscribe(F&& onNext) const {
        return Subscribe(
            Observer<T>(detail::MakeShared<detail::HandlerObserver<T, std::decay_t<F>>>(std::forward<F>(onNext))));
    }
    // For signals: a handler that ignores the value.
    Disposable Subscribe(std::function<void()> onNext) const {
        return Subscribe(OnNextHandler([onNext = std::move(onNext)](const T&) { onNext(); }));
    }

    Observable<T> AsObservable() const { return *this; }

    // Values for which predicate holds.
    Observable<T> Where(std::function<bool(const T&)> predicate) const {
        return Lift<detail::WhereSink<T>>(std::move(predicate));
    }

    // Each value mapped through selector.
    template <class F, class U = std::decay_t<std::invoke_result_t<F&, const T&>>>
    Observable<U> Select(F selector) const {
        Observable<T> source = *this;
        std::function<U(const T&)> map(std::move(selector));
        return detail::MakeObservable<U>([source, map](const Observer<U>& downstream) {
            return detail::Attach<detail::SelectSink<T, U>>(source, downstream, map);
        });
    }

    // Every value as a signal.
    Observable<Unit> AsUnitObservable() const {
        return Select([](const T&) { return Unit{}; });
    }

    // The first `count` values, then the end. Take(0) (or less) ends at once
    // without subscribing.
    Observable<T> Take(int count) const {
        if (count <= 0) {
            return detail::MakeObservable<T>([](const Observer<T>& downstream) {
                detail::DeliverCompleted(downstream);
                return Disposable();
            });
        }
        return Lift<detail::TakeSink<T>>(count);
    }

    // Values while predicate holds; the first value for which it fails ends the stream.
    Observable<T> TakeWhile(std::function<bool(const T&)> predicate) const {
        return Lift<detail::TakeWhileSink<T>>(std::move(predicate));
    }

    // All but the first `count` values.
    Observable<T> Skip(int count) const { return Lift<detail::SkipSink<T>>(count); }

    // The first value (for which predicate holds), then the end. A stream that
    // ends without one fails with Engine::InvalidOperationException.
    Observable<T> First() const { return Lift<detail::FirstSink<T>>(std::function<bool(const T&)>()); }
    Observable<T> First(std::function<bool(const T&)> predicate) const {
        return Lift<detail::FirstSink<T>>(std::move(predicate));
    }

    // Values until `other` publishes its first value; then the end. The end
    // or failure of this stream passes through; `other` ending without a
    // value changes nothing.
    template <class U>
    Observable<T> TakeUntil(const Observable<U>& other) const {
        Observable<T> source = *this;
        return detail::MakeObservable<T>([source, other](const Observer<T>& downstream) {
            return detail::SubscribeTakeUntil(source, other, downstream);
        });
    }

    // The values of both streams as they come; ends when both have ended.
    Observable<T> Merge(const Observable<T>& other) const {
        std::vector<Observable<T>> sources{*this, other};
        return detail::MakeObservable<T>(
            [sources](const Observer<T>& downstream) { return detail::SubscribeMerge(sources, downstream); });
    }

    // Values that differ from the one passed before (by operator==); the
    // first value always passes.
    Observable<T> DistinctUntilChanged() const { return Lift<detail::DistinctUntilChangedSink<T>>(); }

    // Runs action on each value before passing it on.
    Observable<T> Do(std::function<void(const T&)> action) const { return Lift<detail::DoSink<T>>(std::move(action)); }

    // Passes a value, then drops the values of the next `seconds` of frame
    // clock time (scaled, unless ignoreTimeScale).
    Observable<T> ThrottleFirst(double seconds, bool ignoreTimeScale = false) const {
        return Lift<detail::ThrottleFirstSink<T>>(seconds, ignoreTimeScale);
    }
    Observable<T> ThrottleFirst(Engine::TimeSpan window, bool ignoreTimeScale = false) const {
        return ThrottleFirst(window.TotalSeconds(), ignoreTimeScale);
    }

private:
    template <class TSink, class... Args>
    Observable<T> Lift(Args... args) const {
        Observable<T> source = *this;
        return detail::MakeObservable<T>([source, args...](const Observer<T>& downstream) {
            return detail::Attach<TSink>(source, downstream, args...);
        });
    }

    std::shared_ptr<ISource<T>> m_source;
};

// The stream factories.
template <>
class Observable<void> {
public:
    // One value, then the end, at subscription.
    template <class T>
    static Observable<std::decay_t<T>> Return(T&& value) {
        using V = std::decay_t<T>;
        return detail::MakeObservable<V>([value = V(std::forward<T>(value))](const Observer<V>& observer) {
            if (std::exception_ptr error = detail::TryNext(observer, value)) {
                detail::DeliverError(observer, std::move(error));
            } else {
                detail::DeliverCompleted(observer);
            }
            return Disposable();
        });
    }

    // The end at subscription, without a value.
    template <class T>
    static Observable<T> Empty() {
        return detail::MakeObservable<T>([](const Observer<T>& observer) {
            detail::DeliverCompleted(observer);
            return Disposable();
        });
    }

    // Nothing, ever.
    template <class T>
    static Observable<T> Never() {
        return detail::MakeObservable<T>([](const Observer<T>&) { return Disposable(); });
    }

    // The error at subscription.
    template <class T>
    static Observable<T> Throw(std::exception_ptr error) {
        return detail::MakeObservable<T>([error](const Observer<T>& observer) {
            detail::DeliverError(observer, error);
            return Disposable();
        });
    }

    // A stream written by hand: subscribe is called for each subscriber with
    // its observer and returns what undoes the subscription. The observer
    // ignores everything after an end or an error.
    template <class T>
    static Observable<T> Create(std::function<Disposable(const Observer<T>&)> subscribe) {
        return detail::MakeObservable<T>([subscribe = std::move(subscribe)](const Observer<T>& downstream) {
            auto sink = detail::MakeShared<detail::GuardedSink<T>>(downstream);
            sink->SetUpstream(subscribe(Observer<T>(sink)));
            return Disposable([sink] { sink->Stop(); });
        });
    }

    // The values of all sources as they come; ends when all have ended.
    template <class T>
    static Observable<T> Merge(std::vector<Observable<T>> sources) {
        return detail::MakeObservable<T>([sources = std::move(sources)](const Observer<T>& downstream) {
            return detail::SubscribeMerge(sources, downstream);
        });
    }
    template <class T, class... Rest>
    static Observable<T> Merge(const Observable<T>& first, const Rest&... rest) {
        return Merge(std::vector<Observable<T>>{first, Observable<T>(rest)...});
    }

    // Frame sources. Each counts the frames after the one it was subscribed
    // in (see FrameClock) and ends, silently, when its timeline is destroyed.
    // Subscribing with no timeline bound throws Engine::InvalidOperationException.

    // Value 0 and the end, at the first Pump by which `seconds` of scaled
    // (or, with ignoreTimeScale, unscaled) time have passed.
    static Observable<long> Timer(double seconds, bool ignoreTimeScale = false);
    static Observable<long> Timer(Engine::TimeSpan dueTime, bool ignoreTimeScale = false) {
        return Timer(dueTime.TotalSeconds(), ignoreTimeScale);
    }
    // 0, 1, 2, ... one value each time another `seconds` have passed; at most
    // one value per Pump, so a long frame does not burst.
    static Observable<long> Interval(double seconds, bool ignoreTimeScale = false);
    static Observable<long> Interval(Engine::TimeSpan period, bool ignoreTimeScale = false) {
        return Interval(period.TotalSeconds(), ignoreTimeScale);
    }
    // Value 0 and the end, in the `frames`-th frame after this one (at least the next).
    static Observable<long> TimerFrame(int frames = 1);
    // The clock's frame count, at every Pump from the next frame on.
    static Observable<long> EveryUpdate();

    // Reads getter at subscription and publishes its value, then reads it once
    // a frame, from the next frame on, and publishes each value that differs
    // (by operator==) from the last one published.
    template <class F, class V = std::decay_t<std::invoke_result_t<F&>>>
    static Observable<V> ObserveEveryValueChanged(F getter);
};

namespace detail {

template <class T>
Observable<T> MakeObservable(std::function<Disposable(const Observer<T>&)> subscribe) {
    return Observable<T>(detail::MakeShared<FunctionSource<T>>(std::move(subscribe)));
}

template <class TSink, class TIn, class... Args>
Disposable Attach(const Observable<TIn>& source, Args&&... args) {
    auto sink = detail::MakeShared<TSink>(std::forward<Args>(args)...);
    sink->SetUpstream(source.Subscribe(Observer<TIn>(sink)));
    return Disposable([sink] { sink->Stop(); });
}

template <class T>
class MergeState final : public std::enable_shared_from_this<MergeState<T>> {
public:
    class Inner final : public IObserver<T> {
    public:
        explicit Inner(std::shared_ptr<MergeState> state) : m_state(std::move(state)) {}
        void OnNext(const T& value) override {
            if (!m_state->m_stopped) {
                m_state->m_downstream.OnNext(value);
            }
        }
        void OnError(std::exception_ptr error) override {
            if (!m_state->m_stopped) {
                m_state->Stop();
                m_state->m_downstream.OnError(std::move(error));
            }
        }
        void OnCompleted() override {
            if (!m_done && !m_state->m_stopped) {
                m_done = true;
                if (--m_state->m_active == 0) {
                    m_state->Stop();
                    m_state->m_downstream.OnCompleted();
                }
            }
        }

    private:
        std::shared_ptr<MergeState> m_state;
        bool m_done = false;
    };

    MergeState(Observer<T> downstream, std::size_t count) : m_downstream(std::move(downstream)), m_active(count) {}

    void Start(const std::vector<Observable<T>>& sources) {
        if (sources.empty()) {
            m_stopped = true;
            DeliverCompleted(m_downstream);
            return;
        }
        for (const auto& source : sources) {
            Disposable subscription =
                source.Subscribe(Observer<T>(detail::MakeShared<Inner>(this->shared_from_this())));
            if (m_stopped) {
                subscription.Dispose();
                return;
            }
            m_subscriptions.push_back(std::move(subscription));
        }
    }

    void Stop() {
        m_stopped = true;
        std::vector<Disposable> subscriptions = std::move(m_subscriptions);
        m_subscriptions.clear();
        for (auto& subscription : subscriptions) {
            subscription.Dispose();
        }
    }

private:
    Observer<T> m_downstream;
    std::size_t m_active;
    bool m_stopped = false;
    std::vector<Disposable> m_subscriptions;
};

template <class T>
Disposable SubscribeMerge(const std::vector<Observable<T>>& sources, const Observer<T>& downstream) {
    auto state = detail::MakeShared<MergeState<T>>(downstream, sources.size());
    state->Start(sources);
    return Disposable([state] { state->Stop(); });
}

template <class T, class U>
class TakeUntilState final : public std::enable_shared_from_this<TakeUntilState<T, U>> {
public:
    class Main final : public IObserver<T> {
    public:
        explicit Main(std::shared_ptr<TakeUntilState> state) : m_state(std::move(state)) {}
        void OnNext(const T& value) override {
            if (!m_state->m_stopped) {
                m_state->m_downstream.OnNext(value);
            }
        }
        void OnError(std::exception_ptr error) override { m_state->Fail(std::move(error)); }
        void OnCompleted() override { m_state->Complete(); }

    private:
        std::shared_ptr<TakeUntilState> m_state;
    };

    class Other final : public IObserver<U> {
    public:
        explicit Other(std::shared_ptr<TakeUntilState> state) : m_state(std::move(state)) {}
        void OnNext(const U&) override { m_state->Complete(); }
        void OnError(std::exception_ptr error) override { m_state->Fail(std::move(error)); }
        void OnCompleted() override {}

    private:
        std::shared_ptr<TakeUntilState> m_state;
    };

    explicit TakeUntilState(Observer<T> downstream) : m_downstream(std::move(downstream)) {}

    void Start(const Observable<T>& source, const Observable<U>& other) {
        Keep(m_other, other.Subscribe(Observer<U>(detail::MakeShared<Other>(this->shared_from_this()))));
        if (!m_stopped) {
            Keep(m_main, source.Subscribe(Observer<T>(detail::MakeShared<Main>(this->shared_from_this()))));
        }
    }

    void Stop() {
        m_stopped = true;
        Disposable main = std::move(m_main);
        Disposable other = std::move(m_other);
        main.Dispose();
        other.Dispose();
    }

private:
    void Keep(Disposable& slot, Disposable subscription) {
        if (m_stopped) {
            subscription.Dispose();
        } else {
            slot = std::move(subscription);
        }
    }
    void Complete() {
        if (!m_stopped) {
            Stop();
            m_downstream.OnCompleted();
        }
    }
    void Fail(std::exception_ptr error) {
        if (!m_stopped) {
            Stop();
            m_downstream.OnError(std::move(error));
        }
    }

    Observer<T> m_downstream;
    Disposable m_main;
    Disposable m_other;
    bool m_stopped = false;
};

template <class T, class U>
Disposable SubscribeTakeUntil(const Observable<T>& source, const Observable<U>& other, const Observer<T>& downstream) {
    auto state = detail::MakeShared<TakeUntilState<T, U>>(downstream);
    state->Start(source, other);
    return Disposable([state] { state->Stop(); });
}

} // namespace detail

namespace detail {

// One subscriber of ObserveEveryValueChanged: its own subscription to the
// frames of the timeline it was made on.
template <class V>
class ValueWatch final : public FrameNode {
public:
    ValueWatch(const Observer<V>& o, const std::function<V()>& r, const FrameTimeline& timeline)
        : m_observer(o), m_read(r), m_frames(&timeline), m_madeInFrame(timeline.CurrentFrame()) {}

    // A watch that failed its first read is never attached: this is its end.
    static void Discard(ValueWatch* watch) noexcept { delete watch; }

    // Reads and publishes a change; false once the watch has failed.
    bool Poll() {
        std::exception_ptr error;
        try {
            V value = m_read();
            if (m_last && *m_last == value) {
                return true;
            }
            m_last = std::move(value);
        } catch (...) {
            error = std::current_exception();
        }
        if (!error) {
            error = TryNext(m_observer, *m_last);
        }
        if (error) {
            Detach();
            DeliverError(m_observer, std::move(error));
            return false;
        }
        return true;
    }

    // Called only in the timeline's own Pump, so the timeline is alive there.
    void OnFrame() override {
        if (m_frames->FrameCount() > m_madeInFrame) {
            Poll();
        }
    }

private:
    ~ValueWatch() override = default;
    void ReleaseTarget() noexcept override {
        Observer<V> observer = std::move(m_observer);
        std::function<V()> read = std::move(m_read);
    }

    Observer<V> m_observer;
    std::function<V()> m_read;
    std::optional<V> m_last;
    const FrameTimeline* m_frames;
    long m_madeInFrame;
};

} // namespace detail

template <class F, class V>
Observable<V> Observable<void>::ObserveEveryValueChanged(F getter) {
    std::function<V()> read(std::move(getter));
    return detail::MakeObservable<V>([read](const Observer<V>& observer) {
        // Asked for first, so that nothing is read or published without a timeline.
        FrameTimeline& timeline = FrameClock::Require("Observable<>::ObserveEveryValueChanged");
        auto* watch = new detail::ValueWatch<V>(observer, read, timeline);
        if (!watch->Poll()) {
            detail::ValueWatch<V>::Discard(watch);
            return Disposable();
        }
        return timeline.Subscribe(watch);
    });
}

} // namespace Rx
