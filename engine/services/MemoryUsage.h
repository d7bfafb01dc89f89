#pragma once
// The process's memory figures, in bytes, as a diagnostics overlay shows them.
// Any thread.

#include <cstdint>

namespace Engine {

struct MemoryUsage {
    // The allocator's heap: the bytes handed out and not yet freed, and all it
    // holds from the system (mapped arenas and large blocks).
    std::int64_t heapInUse = 0;
    std::int64_t heapTotal = 0;
    // The process: its resident set and its whole virtual size.
    std::int64_t resident = 0;
    std::int64_t virtualSize = 0;

    // Now; a figure the system does not tell stays 0.
    static MemoryUsage Read();
};

} // namespace Engine
