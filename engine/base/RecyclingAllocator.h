#pragma once
// An allocator of single blocks recycled through a free list, for objects that
// come and go over and over (a battle's units, their shots and contacts, the
// animation states of their skeletons): once as many have lived at once as
// ever will, making one allocates nothing. When the list is empty, a block
// from the heap comes with half as many again as the type has taken so far,
// kept as spares, so that a peak a little above the last allocates nothing
// either.

#include "engine/base/Spares.h"

#include <cstddef>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace Engine {

// Hands out single blocks of T from a free list of blocks given back earlier,
// and takes them back onto it; larger requests go to the heap. The list keeps
// at most what was alive at once, the spares at most half of that again (up
// to kMostSpares), and both hold their blocks until the program ends.
// std::allocate_shared rebinds it to its control block, so each type made
// through it has its own list of blocks of one size and alignment (a type
// aligned past the default is taken from the heap with its alignment, and its
// blocks keep it). Where the address sanitizer runs, a block on the list is
// closed to it past its link, so a touch of an object let go is reported as
// it would be for the heap. Main thread only.
template <class T>
class RecyclingAllocator {
public:
    using value_type = T;

    RecyclingAllocator() noexcept = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n != 1) {
            return std::allocator<T>().allocate(n);
        }
        if (s_Free) {
            return Pop(s_Free);
        }
        if (s_Spares) {
            return Pop(s_Spares);
        }
        return TakeWithSpares();
    }

    void deallocate(T* p, std::size_t n) noexcept {
        static_assert(sizeof(T) >= sizeof(FreeBlock) && alignof(T) >= alignof(FreeBlock));
        if (n != 1) {
            std::allocator<T>().deallocate(p, n);
            return;
        }
        s_Free = ::new (static_cast<void*>(p)) FreeBlock{s_Free};
        CloseToSanitizer(s_Free);
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }

    static constexpr std::size_t kMostSpares = 64;

    // How many spares T's list keeps, for tests and benchmarks.
    static std::size_t Spares() noexcept {
        std::size_t count = 0;
        for (const FreeBlock* block = s_Spares; block; block = block->next) {
            ++count;
        }
        return count;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    static T* Pop(FreeBlock*& list) noexcept {
        FreeBlock* block = list;
        list = block->next;
        block->~FreeBlock();
        OpenToSanitizer(block);
        return static_cast<T*>(static_cast<void*>(block));
    }

    static T* TakeWithSpares() {
        T* const block = std::allocator<T>().allocate(1);
        ++s_Taken;
        const std::size_t spares = SparesToMake(s_Taken, kMostSpares);
        try {
            for (std::size_t i = 0; i < spares; ++i) {
                s_Spares = ::new (static_cast<void*>(std::allocator<T>().allocate(1))) FreeBlock{s_Spares};
                CloseToSanitizer(s_Spares);
                ++s_Taken;
            }
        } catch (const std::bad_alloc&) {
            // The block asked for is there; the spares can wait for the next time.
        }
        return block;
    }

    static void CloseToSanitizer([[maybe_unused]] FreeBlock* block) noexcept {
#if defined(__SANITIZE_ADDRESS__)
        ASAN_POISON_MEMORY_REGION(block + 1, sizeof(T) - sizeof(FreeBlock));
#endif
    }
    static void OpenToSanitizer([[maybe_unused]] FreeBlock* block) noexcept {
#if defined(__SANITIZE_ADDRESS__)
        ASAN_UNPOISON_MEMORY_REGION(block, sizeof(T));
#endif
    }

    // Trivially destroyed, so a block let go during the program's end still finds it.
    static inline FreeBlock* s_Free = nullptr;
    static inline FreeBlock* s_Spares = nullptr;
    // How many blocks of T have come from the heap.
    static inline std::size_t s_Taken = 0;
};

} // namespace Engine
