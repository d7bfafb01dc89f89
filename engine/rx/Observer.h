#pragma once
// The receiving side of a stream.
//
// IObserver<T> is what operators and subjects implement; Observer<T> is the
// copyable handle every stream passes around (copies refer to the same
// receiver). An Observer built from functions is the end of a chain: it runs
// the caller's handlers, and an error that reaches it without an error handler
// is written to the engine log instead of being lost.

#include "engine/rx/Disposable.h"
#include "engine/rx/detail/SmallBlocks.h"

#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Rx {

template <class T>
class Observer;

namespace detail {

// A value handler as a list of observers may keep it beside its place: a
// copy of the handler's state in one word, and the code that runs a copy of
// it on a value. A list calls that in place of the receiver, so a delivery
// does not reach into the receiver's block.
template <class T>
struct InPlaceCall {
    using Run = void (*)(void* state, const T& value);
    Run run = nullptr;
    void* state = nullptr;
};

} // namespace detail

template <class T>
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnError(std::exception_ptr error) = 0;
    virtual void OnCompleted() = 0;
    // False unless OnNext does nothing but what `call` does, from any copy
    // of it and for as long as this receiver lives; then `call` is filled.
    virtual bool InPlace(detail::InPlaceCall<T>& call) const noexcept {
        static_cast<void>(call);
        return false;
    }
};

namespace detail {

// Writes an error that nobody handles to the engine log. Never throws.
void ReportUnhandled(const std::exception_ptr& error) noexcept;

template <class T>
class FunctionObserver final : public IObserver<T> {
public:
    FunctionObserver(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                     std::function<void()> onCompleted)
        : m_onNext(std::move(onNext)), m_onError(std::move(onError)), m_onCompleted(std::move(onCompleted)) {}

    void OnNext(const T& value) override {
        if (m_onNext) {
            m_onNext(value);
        }
    }
    // The end of the chain: a handler that throws here has no error path left.
    void OnError(std::exception_ptr error) override {
        if (!m_onError) {
            ReportUnhandled(error);
            return;
        }
        try {
            m_onError(std::move(error));
        } catch (...) {
            ReportUnhandled(std::current_exception());
        }
    }
    void OnCompleted() override {
        if (!m_onCompleted) {
            return;
        }
        try {
            m_onCompleted();
        } catch (...) {
            ReportUnhandled(std::current_exception());
        }
    }

private:
    std::function<void(const T&)> m_onNext;
    std::function<void(std::exception_ptr)> m_onError;
    std::function<void()> m_onCompleted;
};

// An observer of one value handler of any callable type, kept in the
// observer's own block: a handler called with the value, or a signal handler
// called without it. An error that reaches it is logged.
template <class T, class F>
class HandlerObserver final : public IObserver<T> {
public:
    template <class G>
    explicit HandlerObserver(G&& onNext) : m_onNext(std::forward<G>(onNext)) {}

    void OnNext(const T& value) override {
        if constexpr (std::is_invocable_v<F&, const T&>) {
            static_cast<void>(m_onNext(value));
        } else {
            static_cast<void>(m_onNext());
        }
    }
    void OnError(std::exception_ptr error) override { ReportUnhandled(error); }
    void OnCompleted() override {}

    // A handler of one word or less that copies as bytes and is called as
    // const (a lambda that is not mutable, capturing a pointer or so) runs
    // the same from a copy: a list may keep that copy.
    bool InPlace(InPlaceCall<T>& call) const noexcept override {
        if constexpr (kInPlace) {
            call.state = nullptr;
            std::memcpy(static_cast<void*>(&call.state), static_cast<const void*>(&m_onNext), sizeof(F));
            call.run = &RunCopy;
            return true;
        } else {
            static_cast<void>(call);
            return false;
        }
    }

private:
    static constexpr bool kTakesValue = std::is_invocable_v<F&, const T&>;
    static constexpr bool kInPlace =
        std::is_trivially_copyable_v<F> && sizeof(F) <= sizeof(void*) && alignof(F) <= alignof(void*) &&
        (kTakesValue ? std::is_invocable_v<const F&, const T&> : std::is_invocable_v<const F&>);

    // Runs a copy made on the stack: the word it came from may move while
    // the handler runs (a subscription made meanwhile grows the list).
    static void RunCopy(void* state, const T& value) {
        alignas(F) unsigned char bytes[sizeof(F)];
        std::memcpy(bytes, static_cast<const void*>(&state), sizeof(F));
        const F& handler = *std::launder(reinterpret_cast<const F*>(bytes));
        if constexpr (kTakesValue) {
            static_cast<void>(handler(value));
        } else {
            static_cast<void>(handler());
        }
    }

    F m_onNext;
};

// What Observable<T>::Subscribe keeps as it is: a callable object (a lambda,
// a function object) taking the value or nothing. Function pointers and
// std::function, which may be empty, take the std::function path.
template <class F, class T>
concept DirectHandler = std::is_class_v<std::decay_t<F>> && !std::is_same_v<std::decay_t<F>, Observer<T>> &&
                        !kIsStdFunction<std::decay_t<F>> &&
                        (std::is_invocable_v<std::decay_t<F>&, const T&> || std::is_invocable_v<std::decay_t<F>&>);

} // namespace detail

template <class T>
class Observer {
public:
    using OnNextHandler = std::function<void(const T&)>;
    using OnErrorHandler = std::function<void(std::exception_ptr)>;
    using OnCompletedHandler = std::function<void()>;

    // A null observer ignores everything it is told.
    Observer() = default;
    explicit Observer(std::shared_ptr<IObserver<T>> receiver) : m_receiver(std::move(receiver)) {}
    explicit Observer(OnNextHandler onNext, OnErrorHandler onError = {}, OnCompletedHandler onCompleted = {})
        : m_receiver(detail::MakeShared<detail::FunctionObserver<T>>(std::move(onNext), std::move(onError),
                                                                     std::move(onCompleted))) {}

    void OnNext(const T& value) const {
        if (m_receiver) {
            m_receiver->OnNext(value);
        }
    }
    void OnError(std::exception_ptr error) const {
        if (m_receiver) {
            m_receiver->OnError(std::move(error));
        }
    }
    void OnCompleted() const {
        if (m_receiver) {
            m_receiver->OnCompleted();
        }
    }

    explicit operator bool() const { return static_cast<bool>(m_receiver); }
    // The receiver itself, for a list that calls it directly; null for a null observer.
    IObserver<T>* Receiver() const noexcept { return m_receiver.get(); }

private:
    std::shared_ptr<IObserver<T>> m_receiver;
};

namespace detail {

// The three ways a source hands something to an observer. Whatever the
// observer's chain throws stops here: OnNext returns the error so the source
// can detach the observer and route the error to it; an error or completion
// handler that throws is logged.
template <class T>
std::exception_ptr TryNext(const Observer<T>& observer, const T& value) noexcept {
    try {
        observer.OnNext(value);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

template <class T>
void DeliverError(const Observer<T>& observer, std::exception_ptr error) noexcept {
    try {
        observer.OnError(std::move(error));
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
}

template <class T>
void DeliverCompleted(const Observer<T>& observer) noexcept {
    try {
        observer.OnCompleted();
    } catch (...) {
        ReportUnhandled(std::current_exception());
    }
}

} // namespace detail

} // namespace Rx
