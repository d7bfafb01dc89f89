#pragma once
// An allocator of single blocks recycled through a free list, for objects that
// come and go over and over (a battle's units, their shots and contacts, the
// animation states of their skeletons): once as many have lived at once as
// ever will, making one allocates nothing.

#include <cstddef>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace Engine {

// Hands out single blocks of T from a free list of blocks given back earlier,
// and takes them back onto it; larger requests go to the heap. The list keeps
// at most what was alive at once and holds its blocks until the program ends.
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
        if (n == 1 && s_Free) {
            FreeBlock* block = s_Free;
            s_Free = block->next;
            block->~FreeBlock();
            OpenToSanitizer(block);
            return static_cast<T*>(static_cast<void*>(block));
        }
        return std::allocator<T>().allocate(n);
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

private:
    struct FreeBlock {
        FreeBlock* next;
    };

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
};

} // namespace Engine
