#pragma once
// A count that every frame timeline's Pump moves as it begins and after each
// node it calls, whichever timeline it is. A node that reads during its call
// one more than another node read during its own call was called by the same
// Pump right after that one: nothing ran in between but the Pump's walk (a
// Pump nested in a node's call moves the count too, so the node after it
// reads more). Counts read during node calls are never 0. Main thread only.

#include <cstdint>

namespace Rx::detail {

extern std::uint64_t g_framePumpSteps;

inline std::uint64_t FramePumpSteps() noexcept { return g_framePumpSteps; }

} // namespace Rx::detail
