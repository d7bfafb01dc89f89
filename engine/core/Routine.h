#pragma once
// Frame-spanning routines as C++20 coroutines.
//
//   Engine::Routine FadeIn(Image& image) {
//       for (float a = 0; a < 1; a += Engine::Time::DeltaTime()) {
//           image.SetAlpha(a);
//           co_await Engine::NextFrame{};
//       }
//       co_await Engine::WaitForSeconds(0.5);
//       co_await Engine::WaitForFixedUpdate{};  // after the next fixed step
//       co_await OtherRoutine();          // runs to its end before we go on
//       co_await Engine::WaitUntil([&] { return ready; });
//       co_await Engine::SceneManager::LoadSceneAsync("Home");
//   }
//   Engine::Coroutine handle = component.StartCoroutine(FadeIn(image));
//
// A Routine owns its coroutine frame and does nothing until it is started:
// by a component (StartCoroutine), by an enclosing routine that awaits it, or
// by hand (MoveNext). StartCoroutine runs it at once up to its first
// suspension; the engine then resumes it once a frame, after Update and
// before the frame timers, when what it waits for has come: every wait ends
// on a later frame than the one it began in, except WaitUntil / WaitWhile /
// an awaited operation whose condition already holds, which go straight on.
// WaitForFixedUpdate is the exception to the place: it resumes at the end of
// the next fixed step that begins after the wait began (inside a fixed step,
// the one after it), which may be in the same frame.
// An awaited routine starts at once, in the same frame, and its caller goes
// on in the frame the awaited routine ends. An exception that leaves a
// routine passes to the routine awaiting it (where it can be caught); one
// that leaves the outermost routine is logged and ends it.
//
// A lambda that is a routine should take what it uses as parameters, which
// live in the coroutine frame; its captures live in the closure, which may be
// gone before the routine ends.
//
// A started routine ends with its component: when the component is destroyed
// or its game object is deactivated (disabling only the component does not
// stop it), its frames are destroyed.

#include "engine/rx/detail/SmallBlocks.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

class Routine;
class Component;

namespace Detail {

enum class WaitKind : std::uint8_t { None, Frame, ScaledTime, RealTime, Condition, Nested, FixedStep };

struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;

// Frame and clock readings of the live runtime, for the awaitables.
std::uint64_t CurrentFrame();
double CurrentScaledTime();
double CurrentRealtime();
// Fixed steps run so far (the current one included, inside a fixed step).
std::uint64_t CurrentFixedStep();
// Tells the live runtime that a routine waits for a fixed step.
void NoteFixedStepWait() noexcept;

// A routine's frame comes and goes with each wait a unit or a popup starts, in
// the few sizes of its routines: a kept small block.
struct RoutinePromise : Rx::detail::MadeInSmallBlocks {
    WaitKind wait = WaitKind::None;
    std::uint64_t suspendFrame = 0;
    std::uint64_t suspendFixedStep = 0;
    double until = 0.0;
    bool (*condition)(const void*) = nullptr;
    const void* conditionContext = nullptr;
    RoutineHandle child;  // the routine this one awaits
    RoutineHandle parent; // the routine awaiting this one
    std::exception_ptr error;

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(RoutineHandle self) noexcept {
            RoutineHandle parent = self.promise().parent;
            if (parent) {
                parent.promise().child = {};
                parent.promise().wait = WaitKind::None;
                return parent;
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // Anything with `bool IsDone() const` (an operation, a Coroutine handle),
    // or a pointer to one, can be awaited; everything else passes through.
    template <class A>
    decltype(auto) await_transform(A&& awaitable);

    void SuspendFor(WaitKind kind) noexcept {
        wait = kind;
        suspendFrame = CurrentFrame();
    }
};

template <class T>
concept Completable = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};
template <class T>
concept CompletablePointer = requires(const T& t) {
    { t->IsDone() } -> std::convertible_to<bool>;
}
&&!Completable<T>;

// Waits until a predicate gives `expected`. The predicate lives in the awaiter,
// which lives in the coroutine frame while the routine waits.
template <class F, bool Expected>
struct ConditionAwaiter {
    F predicate;

    bool await_ready() { return static_cast<bool>(predicate()) == Expected; }
    void await_suspend(RoutineHandle self) noexcept {
        auto& promise = self.promise();
        promise.SuspendFor(WaitKind::Condition);
        promise.condition = [](const void* context) {
            auto* awaiter = static_cast<const ConditionAwaiter*>(context);
            return static_cast<bool>(const_cast<F&>(awaiter->predicate)()) == Expected;
        };
        promise.conditionContext = this;
    }
    void await_resume() const noexcept {}
};

} // namespace Detail

// The return type of a routine. Move-only; destroying it destroys the frame
// (and the frames of the routines it awaits).
class [[nodiscard]] Routine {
public:
    using promise_type = Detail::RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const noexcept { return static_cast<bool>(m_handle); }

    // True once the body has run to its end (or ended with an exception).
    bool IsDone() const noexcept { return !m_handle || m_handle.done(); }

    // Steps the routine by hand: resumes its innermost awaiting routine once,
    // whatever that one waits for, and returns whether there is more to run.
    // An exception that ends the routine is rethrown here.
    bool MoveNext();

    void Reset() noexcept {
        if (m_handle) {
            std::exchange(m_handle, {}).destroy();
        }
    }

private:
    friend struct Detail::RoutinePromise;
    friend class Runtime;
    template <class R>
    friend struct NestedAwaiter;
    explicit Routine(Detail::RoutineHandle handle) noexcept : m_handle(handle) {}

    Detail::RoutineHandle m_handle;

public:
    // For the engine's scheduler.
    Detail::RoutineHandle Handle() const noexcept { return m_handle; }
};

// Go on in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Detail::RoutineHandle self) const noexcept {
        self.promise().SuspendFor(Detail::WaitKind::Frame);
    }
    void await_resume() const noexcept {}
};

// Waits the given seconds of scaled game time (Time::GetTime()); at least one frame.
struct WaitForSeconds {
    explicit WaitForSeconds(double seconds_) : seconds(seconds_) {}
    double seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Detail::RoutineHandle self) const {
        auto& promise = self.promise();
        promise.until = Detail::CurrentScaledTime() + seconds;
        promise.SuspendFor(Detail::WaitKind::ScaledTime);
    }
    void await_resume() const noexcept {}
};

// Waits the given seconds of real time (Time::RealtimeSinceStartup()),
// whatever the time scale; at least one frame.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double seconds_) : seconds(seconds_) {}
    double seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Detail::RoutineHandle self) const {
        auto& promise = self.promise();
        promise.until = Detail::CurrentRealtime() + seconds;
        promise.SuspendFor(Detail::WaitKind::RealTime);
    }
    void await_resume() const noexcept {}
};

// Waits for the end of the next fixed step (after its FixedUpdate calls); a
// frame without a fixed step goes by without resuming it.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Detail::RoutineHandle self) const {
        auto& promise = self.promise();
        promise.suspendFixedStep = Detail::CurrentFixedStep();
        promise.SuspendFor(Detail::WaitKind::FixedStep);
        Detail::NoteFixedStepWait();
    }
    void await_resume() const noexcept {}
};

// The predicate of a condition wait must be trivially destructible (capture
// pointers, references or plain values): g++ 12 destroys a temporary written
// inside a co_await expression twice, which would free a captured shared_ptr or
// string twice.
template <class F>
inline constexpr bool IsSafeWaitPredicate = std::is_trivially_destructible_v<F>;

// Waits until the predicate is true; asked at once, then once a frame.
template <class F>
struct WaitUntil : Detail::ConditionAwaiter<F, true> {
    static_assert(IsSafeWaitPredicate<F>, "capture only trivially destructible values in a wait predicate");
    explicit WaitUntil(F f) : Detail::ConditionAwaiter<F, true>{std::move(f)} {}
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

// Waits while the predicate is true; asked at once, then once a frame.
template <class F>
struct WaitWhile : Detail::ConditionAwaiter<F, false> {
    static_assert(IsSafeWaitPredicate<F>, "capture only trivially destructible values in a wait predicate");
    explicit WaitWhile(F f) : Detail::ConditionAwaiter<F, false>{std::move(f)} {}
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

// Awaiting a routine: R is Routine (owned by the awaiter) or Routine& (borrowed).
template <class R>
struct NestedAwaiter {
    R routine;

    bool await_ready() const noexcept { return routine.IsDone(); }
    std::coroutine_handle<> await_suspend(Detail::RoutineHandle self) noexcept {
        Detail::RoutineHandle child = routine.m_handle;
        child.promise().parent = self;
        self.promise().child = child;
        self.promise().SuspendFor(Detail::WaitKind::Nested);
        return child;
    }
    void await_resume() {
        if (routine.m_handle) {
            auto& promise = routine.m_handle.promise();
            promise.parent = {};
            if (promise.error) {
                std::rethrow_exception(std::exchange(promise.error, nullptr));
            }
        }
    }
};

template <class A>
decltype(auto) Detail::RoutinePromise::await_transform(A&& awaitable) {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<Plain, Routine>) {
        if constexpr (std::is_lvalue_reference_v<A>) {
            return NestedAwaiter<Routine&>{awaitable};
        } else {
            return NestedAwaiter<Routine>{std::forward<A>(awaitable)};
        }
    } else if constexpr (Completable<Plain>) {
        auto predicate = [target = &awaitable] { return static_cast<bool>(target->IsDone()); };
        return ConditionAwaiter<decltype(predicate), true>{predicate};
    } else if constexpr (CompletablePointer<Plain>) {
        // Keep a copy: a shared pointer keeps the operation alive while we wait.
        auto predicate = [target = Plain(awaitable)] { return static_cast<bool>(target->IsDone()); };
        return ConditionAwaiter<decltype(predicate), true>{std::move(predicate)};
    } else {
        return std::forward<A>(awaitable);
    }
}

inline Routine Detail::RoutinePromise::get_return_object() noexcept {
    return Routine(RoutineHandle::from_promise(*this));
}

namespace Detail {
struct RoutineRecord;
struct World;
} // namespace Detail

// A started routine, as StartCoroutine returns it. Copyable; does not own the
// routine. Awaitable: `co_await handle` waits until that routine has ended.
class Coroutine {
public:
    Coroutine() = default;

    // True when the routine has ended, was stopped, or was never started.
    bool IsDone() const noexcept;
    // False for the empty handle of a routine that could not be started.
    explicit operator bool() const noexcept { return m_started; }

private:
    friend class Component;
    friend class Runtime;
    friend struct Detail::World;
    explicit Coroutine(std::weak_ptr<Detail::RoutineRecord> record) : m_record(std::move(record)), m_started(true) {}
    std::weak_ptr<Detail::RoutineRecord> m_record;
    bool m_started = false;
};

namespace Detail {

// One routine started on a component; owned by the runtime's schedule.
struct RoutineRecord {
    Component* owner = nullptr;
    Routine routine;
    bool running = false;
    bool finished = false;
};

} // namespace Detail

inline bool Coroutine::IsDone() const noexcept {
    auto record = m_record.lock();
    return !record || record->finished;
}

} // namespace Engine
