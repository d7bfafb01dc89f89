#pragma once
// The value of a stream that carries no data: a signal, an event without payload.

namespace Rx {

struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

} // namespace Rx
