#pragma once

#include <functional>
#include <vector>

class FuncExtensions {
public:
    FuncExtensions() = delete;

    // The handlers of a multicast predicate, in subscription order.
    using MulticastPredicate = std::vector<std::function<bool()>>;

    // Calls the handlers one by one and answers true at the first that answers true;
    // the rest are not called. False when none does (or there are none). An empty
    // handler throws Engine::NullReferenceException when its turn comes.
    static bool Any(const MulticastPredicate& self);
};
