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
// runs that copy without reaching into the receiver; beside any other
// receiver is kept the code that takes its values, so that a delivery calls
// every place the same way.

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

    ObserverList() noexcept : SubscriptionList(reinterpret_cast<ErasedRun>(&Idle)) {}

    // Attaches observer at the end; the node stays the list's until the
    // handle made of it (Handle) is disposed.
    Node* Add(const Observer<T>& observer) {
        auto* node = new Node(observer);
        IObserver<T>* receiver = observer.Receiver();
        if (receiver == nullptr) {
            Append(node, nullptr, reinterpret_cast<ErasedRun>(&Idle));
        } else if (InPlaceCall<T> call; receiver->InPlace(call)) {
            Append(node, call.state, reinterpret_cast<ErasedRun>(call.run));
        } else {
            Append(node, receiver, reinterpret_cast<ErasedRun>(CallOf(receiver)));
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
            std::exception_ptr error = DeliverFrom(i, end, value);
            if (!error) {
                break;
            }
            SubscriptionNode* node = At(i);
            Detach(node);
            DeliverError(static_cast<Node*>(node)->observer, std::move(error));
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
    // What a place keeps for a receiver that is not run in place, so that
    // every place with something to call is called the same way: the code of
    // the receiver's OnNext itself where the compiler can bind a member
    // function to an object's class (GCC's extraction gives the final
    // overrider, or the thunk that adjusts the object pointer for it), which
    // takes the receiver as its first argument; elsewhere code that calls it.
    static typename InPlaceCall<T>::Run CallOf([[maybe_unused]] IObserver<T>* receiver) noexcept {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
        return reinterpret_cast<typename InPlaceCall<T>::Run>(
            (void (*)(IObserver<T>*, const T&))(receiver->*(&IObserver<T>::OnNext)));
#pragma GCC diagnostic pop
#else
        return [](void* target, const T& value) { static_cast<IObserver<T>*>(target)->OnNext(value); };
#endif
    }

    // What a place with nothing to call (a detached node's, a null
    // observer's) runs.
    static void Idle(void*, const T&) {}

    // Delivers to the places from `at` on, up to `end`, until one's chain
    // throws: then `at` is left at that place, and its error is returned.
    // Null when every one was delivered to.
    // The walk counts bytes into the places (TargetAtOffset), two places a
    // turn after an odd one first, so that a turn's step and test serve both;
    // each call has its own handler, which knows its place. Inline, so that
    // a delivery is one call with its walk inside.
    [[gnu::always_inline]] std::exception_ptr DeliverFrom(std::size_t& at, std::size_t end, const T& value) {
        std::size_t offset = at * sizeof(Call);
        const std::size_t endOffset = end * sizeof(Call);
        if (((end - at) & 1) != 0) {
            try {
                RunAt(offset, value);
            } catch (...) {
                return Failed(at, offset);
            }
            offset += sizeof(Call);
        }
        for (; offset != endOffset; offset += 2 * sizeof(Call)) {
            try {
                RunAt(offset, value);
            } catch (...) {
                return Failed(at, offset);
            }
            try {
                RunAt(offset + sizeof(Call), value);
            } catch (...) {
                return Failed(at, offset + sizeof(Call));
            }
        }
        return nullptr;
    }
    [[gnu::always_inline]] void RunAt(std::size_t offset, const T& value) {
        reinterpret_cast<typename InPlaceCall<T>::Run>(RunAtOffset(offset))(TargetAtOffset(offset), value);
    }
    static std::exception_ptr Failed(std::size_t& at, std::size_t offset) noexcept {
        at = offset / sizeof(Call);
        return std::current_exception();
    }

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
