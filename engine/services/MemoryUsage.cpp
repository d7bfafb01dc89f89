/*
 * Takes a snapshot of the process's memory from two sources, glibc's allocator statistics and the
 * kernel's /proc/self/statm, and turns both into bytes.
 */
#include "engine/services/MemoryUsage.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace Engine {

MemoryUsage MemoryUsage::Read() {
    MemoryUsage usage;
    const struct mallinfo2 heap = mallinfo2();
    // uordblks covers only the arenas; blocks served by mmap are counted apart in hblkhd, so both
    // sums add it.
    usage.heapInUse = static_cast<std::int64_t>(heap.uordblks + heap.hblkhd);
    usage.heapTotal = static_cast<std::int64_t>(heap.arena + heap.hblkhd);
    // /proc/self/statm: the virtual size and the resident set, in pages.
    std::ifstream statm("/proc/self/statm");
    std::int64_t pagesVirtual = 0;
    std::int64_t pagesResident = 0;
    if (statm >> pagesVirtual >> pagesResident) {
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pageSize > 0) {
            usage.virtualSize = pagesVirtual * pageSize;
            usage.resident = pagesResident * pageSize;
        }
    }
    return usage;
}

} // namespace Engine
