#pragma once
// Small heap blocks kept for reuse: the subscriptions' nodes, their lists'
// place arrays, the streams' shared objects (subject cores, receivers, sinks)
// and the smaller game objects and components come and go with every unit,
// skill and popup, a few sizes over and over. A block let go of goes on a free
// list of its size class (16 bytes a class, up to kLargestKept bytes) of the
// thread that lets go of it, and the next block of that class that thread takes
// is the one let go of last, with no call into the heap. Each class keeps at
// most kKeptPerClass blocks; the rest, larger blocks and those let go of by a
// thread that never took one go back to the heap at once, and a thread's kept
// blocks go back when it ends. A kept block is poisoned for the address
// sanitizer until it is taken again.

#include <cstddef>
#include <memory>
#include <utility>

namespace Rx::detail {

inline constexpr std::size_t kLargestKept = 256;
inline constexpr std::size_t kKeptPerClass = 4096;

// A block of at least `size` bytes (size > 0), aligned as operator new aligns.
// Throws std::bad_alloc when the heap has none.
void* TakeBlock(std::size_t size);
// Lets go of a block TakeBlock gave for the same `size`.
void GiveBlock(void* block, std::size_t size) noexcept;

// An allocator of such blocks, for the shared objects of the streams (their
// subjects' cores, receivers and sinks), made and let go of as often.
template <class T>
struct SmallBlockAllocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks are aligned as operator new aligns");

    SmallBlockAllocator() noexcept = default;
    template <class U>
    SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {} // NOLINT: rebinding, as allocators do

    T* allocate(std::size_t count) { return static_cast<T*>(TakeBlock(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { GiveBlock(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const SmallBlockAllocator<U>&) const noexcept {
        return true;
    }
};

// std::make_shared, in one such block.
template <class T, class... Args>
std::shared_ptr<T> MakeShared(Args&&... args) {
    return std::allocate_shared<T>(SmallBlockAllocator<T>{}, std::forward<Args>(args)...);
}

} // namespace Rx::detail
