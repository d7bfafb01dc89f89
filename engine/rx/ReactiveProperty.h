#pragma once
// A value that tells its observers when it changes.
//
// A new subscriber hears the current value at once, then every change. Setting
// a value equal (by operator==) to the current one tells nobody;
// SetValueAndForceNotify tells everyone regardless. Delivery follows the rules
// of Subject: synchronous, in subscription order, safe to subscribe or dispose
// inside a handler, a throwing handler detached and its error routed to its
// own chain.
//
// Like Subject, a property is a handle: copies refer to the same value.
// ReadOnlyReactiveProperty<T> is the view without the setters; a
// ReactiveProperty<T> converts to it. Main thread only.

#include "engine/rx/Observable.h"
#include "engine/rx/detail/ObserverList.h"

#include <memory>
#include <utility>

namespace Rx {

namespace detail {

template <class T>
class PropertyCore final : public ISource<T> {
public:
    explicit PropertyCore(T value) : m_value(std::move(value)) {}

    Disposable Subscribe(const Observer<T>& observer) override {
        // Attached before the replay so that a value set from inside the
        // replay handler reaches this observer too.
        auto* node = m_observers.Add(observer);
        Disposable handle = SubscriptionNode::Handle(node);
        const T current = m_value;
        if (std::exception_ptr error = TryNext(observer, current)) {
            m_observers.Detach(node);
            DeliverError(observer, std::move(error));
        }
        return handle;
    }

    const T& Value() const { return m_value; }

    void SetValue(T value) {
        if (m_value == value) {
            return;
        }
        SetValueAndForceNotify(std::move(value));
    }

    void SetValueAndForceNotify(T value) {
        m_value = std::move(value);
        // Handlers get a copy: one of them may set the value again while the
        // others are still being told this one.
        const T current = m_value;
        m_observers.Next(current);
    }

    bool HasObservers() const { return !m_observers.Empty(); }

private:
    T m_value;
    ObserverList<T> m_observers;
};

} // namespace detail

template <class T>
class ReadOnlyReactiveProperty : public Observable<T> {
public:
    // The current value; the reference is valid until the value is next set.
    const T& Value() const { return m_core->Value(); }
    bool HasObservers() const { return m_core->HasObservers(); }

protected:
    explicit ReadOnlyReactiveProperty(std::shared_ptr<detail::PropertyCore<T>> core)
        : Observable<T>(core), m_core(std::move(core)) {}

    std::shared_ptr<detail::PropertyCore<T>> m_core;
};

template <class T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial)
        : ReadOnlyReactiveProperty<T>(detail::MakeShared<detail::PropertyCore<T>>(std::move(initial))) {}

    void SetValue(T value) const {
        auto core = this->m_core;
        core->SetValue(std::move(value));
    }
    void SetValueAndForceNotify(T value) const {
        auto core = this->m_core;
        core->SetValueAndForceNotify(std::move(value));
    }

    ReadOnlyReactiveProperty<T> AsReadOnly() const { return *this; }
};

} // namespace Rx
