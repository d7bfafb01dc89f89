#pragma once
// The observer list shared by subjects and reactive properties.
//
// A delivery walks the observers attached when it began, in subscription
// order, skipping those detached since: an observer added during a delivery
// first hears the next value, and one detached during a delivery hears
// nothing more, even later in the same pass. A value published from inside a
// handler is delivered at once to the observers attached at that moment.
// Delivering allocates nothing, and neither does disposing; a subscription is
// one heap block (see SubscriptionList). A receiver that is a small handler
// (IObserver::InPlace) is kept as a copy beside its place, and a delivery
// runs that copy without reaching into the receiver.

#include "engine/rx/Disposable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/detail/SubscriptionList.h"

#include <cstddef>
#include <exception>
#include <utility>

namespace Rx::detail {

template <class T>
class ObserverList final : public SubscriptionList {
public:
    class Node final : public SubscriptionNode {
    public:
        explicit Node(Observer<T> o) : observer(std::move(o)) {}
        Observer<T> observer;

    private:
        void ReleaseTarget() noexcept override { Observer<T> released = std::move(observer); }
    };

    // Attaches observer at the end; the node stays the list's until the
    // handle made of it (Handle) is disposed.
    Node* Add(const Observer<T>& observer) {
        auto* node = new Node(observer);
        IObserver<T>* receiver = observer.Receiver();
        if (InPlaceCall<T> call; receiver != nullptr && receiver->InPlace(call)) {
            Append(node, call.state, reinterpret_cast<ErasedRun>(call.run));
        } else {
            Append(node, receiver);
        }
        return node;
    }

    // Attaches observer and returns its subscription handle.
    Disposable Subscribe(const Observer<T>& observer) { return SubscriptionNode::Handle(Add(observer)); }

    // Delivers to every attached observer in subscription order. An observer
    // whose chain throws is detached first and then told the error.
    void Next(const T& value) {
        if (Empty()) {
            return;
        }
        const std::size_t end = BeginDelivery();
        for (std::size_t i = 0; i < end; ++i) {
            // Asked for ahead: a receiver's block, or what a handler kept in
            // place points to (the object it works on, mostly).
            PrefetchTarget(i + kPrefetchAhead, end);
            const auto run = reinterpret_cast<typename InPlaceCall<T>::Run>(RunAt(i));
            void* const target = TargetAt(i);
            if (run == nullptr && target == nullptr) {
                continue;
            }
            std::exception_ptr error;
            try {
                if (run != nullptr) {
                    run(target, value);
                } else {
                    static_cast<IObserver<T>*>(target)->OnNext(value);
                }
            } catch (...) {
                error = std::current_exception();
            }
            if (error) {
                SubscriptionNode* node = At(i);
                Detach(node);
                DeliverError(static_cast<Node*>(node)->observer, std::move(error));
            }
        }
        EndDelivery();
    }

    // Detaches every observer, then tells each one the end.
    void Complete() {
        End([](const Observer<T>& observer) { DeliverCompleted(observer); });
    }

    void Error(const std::exception_ptr& error) {
        End([&error](const Observer<T>& observer) { DeliverError(observer, error); });
    }

private:
    template <class Tell>
    void End(Tell tell) {
        if (Empty()) {
            return;
        }
        BeginDelivery();
        const std::size_t end = MarkEnding();
        for (std::size_t i = 0; i < end; ++i) {
            SubscriptionNode* node = At(i);
            if (TakeEnding(node)) {
                tell(static_cast<Node*>(node)->observer);
            }
        }
        EndDelivery();
    }
};

} // namespace Rx::detail
