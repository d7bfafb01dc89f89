#pragma once
// Handlers of one stream heard through a single subscription, one after another
// in the order given, as the same handlers subscribed one by one in a row hear
// it: each value reaches every handler before the stream's next observer, a
// value published from inside a handler reaches all of them at once, and a
// handler that throws has its error reported and hears nothing more while the
// others go on. One subscription in place of several spares a block pair and a
// delivery each. Unlike subscriptions of their own, the handlers after one that
// ends the subscription still hear the value under way. The units' handlers
// can be sequenced because the battle ends a unit's object (and with it its
// subscriptions) by Destroy, which takes effect at the end of the frame, not
// within a delivery of the unit's state. Main thread only.

#include "engine/rx/Observer.h"

#include <array>
#include <cstddef>
#include <exception>
#include <tuple>
#include <utility>

namespace AppBattle::Units {

template <class T, class... Handlers>
class HandlerSequence {
public:
    explicit HandlerSequence(Handlers... handlers) : m_Handlers(std::move(handlers)...) {}

    void operator()(const T& value) {
        [&]<std::size_t... I>(std::index_sequence<I...>) { (Run<I>(value), ...); }
        (std::index_sequence_for<Handlers...>{});
    }

private:
    template <std::size_t I>
    void Run(const T& value) {
        if (m_Dropped[I]) return;
        try {
            std::get<I>(m_Handlers)(value);
        } catch (...) {
            m_Dropped[I] = true;
            Rx::detail::ReportUnhandled(std::current_exception());
        }
    }

    std::tuple<Handlers...> m_Handlers;
    std::array<bool, sizeof...(Handlers)> m_Dropped{};
};

// The handlers of T in one sequence: Subscribe(Sequence<T>(a, b, c)).
template <class T, class... Handlers>
HandlerSequence<T, Handlers...> Sequence(Handlers... handlers) {
    return HandlerSequence<T, Handlers...>(std::move(handlers)...);
}

} // namespace AppBattle::Units
