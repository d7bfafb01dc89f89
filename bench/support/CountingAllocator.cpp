#include "bench/support/CountingAllocator.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations{0};
std::atomic<long> g_releases{0};

// Kept out of line so that the compiler does not pair the inlined operator new
// with free and warn about a mismatch with the new-expression that made the
// pointer.
[[gnu::noinline]] void Release(void* p) noexcept {
    if (p) g_releases.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

} // namespace

long BenchSupport::Allocations() noexcept { return g_allocations.load(std::memory_order_relaxed); }
long BenchSupport::LiveBlocks() noexcept {
    return g_allocations.load(std::memory_order_relaxed) - g_releases.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
