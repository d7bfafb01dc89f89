#include "engine/rx/detail/SmallBlocks.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QUARN_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define QUARN_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define QUARN_POISON(block, size) ((void)(block), (void)(size))
#define QUARN_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace Rx::detail {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kLargestKept / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

struct FreeList {
    FreeBlock* head = nullptr;
    std::size_t count = 0;
};

// Plain thread-local data, usable at any time in the thread's life, also
// after the keeper below has let go of the blocks (closed is then set).
thread_local constinit FreeList t_lists[kClasses] = {};
thread_local constinit bool t_keeperMade = false;
thread_local constinit bool t_closed = false;

// Gives the thread's kept blocks back to the heap when the thread ends; made
// when the thread first takes a block from the heap, and only a thread that
// has it keeps blocks, so that none is kept where no keeper would run: one
// made when a block is first let go of during the static destruction, after
// the main thread's thread-local destructors ran, never would. What is let
// go of after the keeper ran goes to the heap at once.
struct Keeper {
    Keeper() noexcept { t_keeperMade = true; }
    ~Keeper() {
        t_closed = true;
        for (std::size_t c = 0; c < kClasses; ++c) {
            FreeList& list = t_lists[c];
            while (FreeBlock* block = list.head) {
                QUARN_UNPOISON(block, (c + 1) * kGrain);
                list.head = block->next;
                ::operator delete(block);
            }
            list.count = 0;
        }
    }
};

[[gnu::noinline]] void MakeKeeper() noexcept {
    static thread_local Keeper keeper;
    (void)keeper;
}

constexpr std::size_t ClassOf(std::size_t size) noexcept { return (size - 1) / kGrain; }

} // namespace

void* TakeBlock(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        return ::operator new(size);
    }
    FreeList& list = t_lists[c];
    if (FreeBlock* block = list.head) {
        QUARN_UNPOISON(block, (c + 1) * kGrain);
        list.head = block->next;
        --list.count;
        // Only the size asked for is the caller's to touch.
        QUARN_POISON(reinterpret_cast<char*>(block) + size, (c + 1) * kGrain - size);
        return block;
    }
    if (!t_keeperMade) {
        MakeKeeper();
    }
    // Room for the largest size of the class, so that the block serves any.
    void* const block = ::operator new((c + 1) * kGrain);
    QUARN_POISON(static_cast<char*>(block) + size, (c + 1) * kGrain - size);
    return block;
}

void GiveBlock(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    const std::size_t c = ClassOf(size);
    if (c < kClasses) {
        // The bytes past the size asked for were kept from the caller.
        QUARN_UNPOISON(block, (c + 1) * kGrain);
    }
    if (c < kClasses && t_keeperMade && !t_closed) {
        FreeList& list = t_lists[c];
        if (list.count < kKeptPerClass) {
            auto* const kept = static_cast<FreeBlock*>(block);
            kept->next = list.head;
            list.head = kept;
            ++list.count;
            QUARN_POISON(block, (c + 1) * kGrain);
            return;
        }
    }
    ::operator delete(block);
}

} // namespace Rx::detail
