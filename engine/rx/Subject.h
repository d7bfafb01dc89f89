#pragma once
// A stream that its owner publishes on by hand.
//
// A Subject is a handle: copies refer to the same subject, and handing out
// the Observable<T> it derives from (AsObservable) lets others listen without
// being able to publish. Values go to the observers in subscription order,
// synchronously. Subscribing or disposing inside a handler is safe: a new
// observer first hears the next value, a disposed one hears nothing more, not
// even later in the same delivery. The end and an error are kept: after them
// OnNext does nothing, and a late subscriber is told the end or the error at
// once. A handler that throws is detached and its error goes down its own
// chain; the other observers still receive the value. Main thread only.

#include "engine/rx/Observable.h"
#include "engine/rx/detail/ObserverList.h"

#include <cassert>
#include <concepts>
#include <exception>
#include <memory>
#include <utility>

namespace Rx {

namespace detail {

template <class T>
class SubjectCore final : public ISource<T> {
public:
    Disposable Subscribe(const Observer<T>& observer) override {
        if (m_disposed) {
            return Disposable();
        }
        if (m_error) {
            DeliverError(observer, m_error);
            return Disposable();
        }
        if (m_completed) {
            DeliverCompleted(observer);
            return Disposable();
        }
        return m_observers.Subscribe(observer);
    }

    void OnNext(const T& value) {
        if (!Stopped()) {
            m_observers.Next(value);
        }
    }
    void OnError(std::exception_ptr error) {
        assert(error && "OnError needs an error");
        if (Stopped()) {
            return;
        }
        m_error = error;
        m_observers.Error(error);
    }
    void OnCompleted() {
        if (Stopped()) {
            return;
        }
        m_completed = true;
        m_observers.Complete();
    }
    void Dispose() {
        m_disposed = true;
        m_observers.Clear();
    }

    bool HasObservers() const { return !m_observers.Empty(); }
    bool Stopped() const { return m_completed || m_error || m_disposed; }
    bool Completed() const { return m_completed; }
    std::exception_ptr Error() const { return m_error; }

private:
    ObserverList<T> m_observers;
    std::exception_ptr m_error;
    bool m_completed = false;
    bool m_disposed = false;
};

} // namespace detail

template <class T>
class Subject : public Observable<T> {
public:
    Subject() : Subject(detail::MakeShared<detail::SubjectCore<T>>()) {}

    // The core is held for the whole call, so a handler may drop the last
    // handle to this subject while it is being delivered; a subject nobody
    // hears has nothing to deliver and takes no hold.
    void OnNext(const T& value) const {
        if (!m_core->HasObservers()) return;
        auto core = m_core;
        core->OnNext(value);
    }
    void OnNext() const requires std::same_as<T, Unit> { OnNext(Unit{}); }
    // OnNext for a publisher that keeps this very handle, unchanged, for the
    // whole call (a component publishing through its own member from its own
    // callback, as the engine deletes no component while a callback of its
    // runs): the handle holds the subject through the delivery, so the call
    // takes no hold of its own. Out of line, so that the delivery is one
    // call with its walk inside, as OnNext's is.
    [[gnu::noinline]] void OnNextWhileHeld(const T& value) const { m_core->OnNext(value); }
    void OnError(std::exception_ptr error) const {
        auto core = m_core;
        core->OnError(std::move(error));
    }
    void OnCompleted() const {
        auto core = m_core;
        core->OnCompleted();
    }

    // Detaches every observer without telling them; the subject then ignores
    // what it is given and new subscribers hear nothing.
    void Dispose() const {
        auto core = m_core;
        core->Dispose();
    }

    bool HasObservers() const { return m_core->HasObservers(); }
    bool IsCompleted() const { return m_core->Completed(); }
    std::exception_ptr Error() const { return m_core->Error(); }

    // The publishing side as an observer, to forward another stream into this one.
    Observer<T> AsObserver() const {
        return Observer<T>(detail::MakeShared<Forwarder>(std::weak_ptr<detail::SubjectCore<T>>(m_core)));
    }

private:
    explicit Subject(std::shared_ptr<detail::SubjectCore<T>> core) : Observable<T>(core), m_core(std::move(core)) {}

    // Holds the subject weakly: forwarding into a subject that is gone does nothing.
    class Forwarder final : public IObserver<T> {
    public:
        explicit Forwarder(std::weak_ptr<detail::SubjectCore<T>> core) : m_core(std::move(core)) {}
        void OnNext(const T& value) override {
            if (auto core = m_core.lock()) {
                core->OnNext(value);
            }
        }
        void OnError(std::exception_ptr error) override {
            if (auto core = m_core.lock()) {
                core->OnError(std::move(error));
            }
        }
        void OnCompleted() override {
            if (auto core = m_core.lock()) {
                core->OnCompleted();
            }
        }

    private:
        std::weak_ptr<detail::SubjectCore<T>> m_core;
    };

    std::shared_ptr<detail::SubjectCore<T>> m_core;
};

} // namespace Rx
