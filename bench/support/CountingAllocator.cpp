#include "bench/support/CountingAllocator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <new>
#include <vector>

#include <execinfo.h>

namespace {

std::atomic<long> g_allocations{0};
std::atomic<long> g_releases{0};

constexpr int kDepth = 14;
constexpr std::size_t kStacks = 1 << 16;
using Stack = std::array<void*, kDepth>;

// The traced stacks live in storage of their own, taken with malloc on the
// first start, so that recording never reaches operator new.
Stack* g_stacks = nullptr;
std::size_t g_recorded = 0;
std::size_t g_dropped = 0;
thread_local bool t_tracing = false;
thread_local bool t_inTrace = false;

[[gnu::noinline]] void Record() noexcept {
    if (!t_tracing || t_inTrace) return;
    t_inTrace = true;
    if (g_recorded < kStacks) {
        Stack& stack = g_stacks[g_recorded++];
        stack.fill(nullptr);
        ::backtrace(stack.data(), kDepth);
    } else {
        ++g_dropped;
    }
    t_inTrace = false;
}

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

void BenchSupport::TraceSites(bool on) noexcept {
    if (on && !g_stacks) {
        g_stacks = static_cast<Stack*>(std::malloc(sizeof(Stack) * kStacks));
        if (!g_stacks) return;
        // The first backtrace loads the unwinder; let it do so outside a trace.
        void* warm[2];
        ::backtrace(warm, 2);
    }
    t_tracing = on && g_stacks;
}

std::size_t BenchSupport::SiteMark() noexcept { return g_recorded; }
void BenchSupport::RewindSites(std::size_t mark) noexcept {
    if (mark < g_recorded) g_recorded = mark;
}

void BenchSupport::PrintSites(std::ostream& out, std::size_t top) {
    const bool was = t_tracing;
    t_tracing = false;
    std::map<Stack, std::size_t> counts;
    for (std::size_t i = 0; i < g_recorded; ++i) ++counts[g_stacks[i]];
    std::vector<std::pair<Stack, std::size_t>> sorted(counts.begin(), counts.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    out << "allocation sites: " << g_recorded << " stacks recorded, " << g_dropped << " more only counted\n";
    for (std::size_t i = 0; i < sorted.size() && i < top; ++i) {
        const Stack& stack = sorted[i].first;
        int depth = 0;
        while (depth < kDepth && stack[static_cast<std::size_t>(depth)]) ++depth;
        out << sorted[i].second << " x\n";
        if (char** names = ::backtrace_symbols(stack.data(), depth)) {
            // The first two frames are Record and operator new.
            for (int f = 2; f < depth; ++f) out << "    " << names[f] << "\n";
            std::free(names);
        }
    }
    g_recorded = 0;
    g_dropped = 0;
    t_tracing = was;
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

// Over-aligned blocks (a type declared with an alignment past the default
// one) are counted as the others are.
void* operator new(std::size_t size, std::align_val_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc takes a size that is a whole number of alignments.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return operator new(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    return operator new(size, alignment, tag);
}
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
