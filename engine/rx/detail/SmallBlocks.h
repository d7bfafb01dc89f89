#pragma once
// Small heap blocks kept for reuse: the subscriptions' nodes, their lists'
// place arrays, the streams' shared objects (subject cores, receivers, sinks),
// the game objects and components with their lists, the skeletons' poses and
// the routines' frames come and go with every unit, skill and popup, a few
// sizes over and over. A block let go of goes on a free list of its size class
// of the thread that lets go of it, and the next block of that class that
// thread takes is the one let go of last, with no call into the heap. The
// classes are 16 bytes apart up to 256 bytes, and four to each doubling above
// that, up to kLargestKept bytes. Each class keeps at most kKeptPerClass of
// the blocks let go of and at most kKeptBytesPerClass bytes of them; the rest,
// larger blocks and those let go of by a thread that never took one go back
// to the heap at once, and a thread's kept blocks go back when it ends. A class
// that has to go to the heap takes half as many again as it has taken so far
// (up to 16 KiB of them) and keeps them as spares, besides those let go of, for
// its next new blocks, so that a peak a little above the last finds its blocks
// there. Blocks aligned past
// the default, up to kLargestKeptAlignment, are kept on lists of their own. A
// kept block is poisoned for the address sanitizer until it is taken again.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Rx::detail {

inline constexpr std::size_t kLargestKept = 2048;
inline constexpr std::size_t kKeptPerClass = 4096;
inline constexpr std::size_t kKeptBytesPerClass = std::size_t{1} << 20;
inline constexpr std::size_t kLargestKeptAlignment = 64;

// A block of at least `size` bytes (size > 0), aligned as operator new aligns.
// Throws std::bad_alloc when the heap has none.
void* TakeBlock(std::size_t size);
// Lets go of a block TakeBlock gave for the same `size`.
void GiveBlock(void* block, std::size_t size) noexcept;
// The same for a block aligned to `alignment` (a power of two past the
// default, as operator new takes it).
void* TakeBlock(std::size_t size, std::align_val_t alignment);
void GiveBlock(void* block, std::size_t size, std::align_val_t alignment) noexcept;
// How many spares the calling thread keeps for blocks of `size` bytes of the
// default alignment (a kept size), for tests and benchmarks.
std::size_t SpareBlocks(std::size_t size) noexcept;

// An allocator of such blocks, for the shared objects of the streams (their
// subjects' cores, receivers and sinks) and the lists of the objects made and
// let go of as often.
template <class T>
struct SmallBlockAllocator {
    using value_type = T;

    SmallBlockAllocator() noexcept = default;
    template <class U>
    SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {} // NOLINT: rebinding, as allocators do

    T* allocate(std::size_t count) {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            return static_cast<T*>(TakeBlock(count * sizeof(T), std::align_val_t{alignof(T)}));
        } else {
            return static_cast<T*>(TakeBlock(count * sizeof(T)));
        }
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            GiveBlock(block, count * sizeof(T), std::align_val_t{alignof(T)});
        } else {
            GiveBlock(block, count * sizeof(T));
        }
    }

    template <class U>
    bool operator==(const SmallBlockAllocator<U>&) const noexcept {
        return true;
    }
};

// A vector whose storage is such a block while it is no larger than the
// largest kept.
template <class T>
using SmallBlockVector = std::vector<T, SmallBlockAllocator<T>>;

// A base that makes a class, and every class derived from it, in such blocks
// through its own operator new and delete: for objects made with new one by
// one and let go of as often (game objects and components, routine frames,
// skill end conditions). Deleting through a base needs a virtual destructor,
// so that the size and alignment given back are the made object's.
struct MadeInSmallBlocks {
    static void* operator new(std::size_t size) { return TakeBlock(size); }
    static void* operator new(std::size_t size, std::align_val_t alignment) { return TakeBlock(size, alignment); }
    static void operator delete(void* block, std::size_t size) noexcept { GiveBlock(block, size); }
    static void operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept {
        GiveBlock(block, size, alignment);
    }
};

// std::make_shared, in one such block.
template <class T, class... Args>
std::shared_ptr<T> MakeShared(Args&&... args) {
    return std::allocate_shared<T>(SmallBlockAllocator<T>{}, std::forward<Args>(args)...);
}

} // namespace Rx::detail
