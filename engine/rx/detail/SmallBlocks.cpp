#include "engine/rx/detail/SmallBlocks.h"

#include "engine/base/Spares.h"

#include <algorithm>
#include <array>
#include <bit>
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

// The fine classes, 16 bytes apart, up to kFineLimit; then four classes to
// each doubling.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kFineLimit = 256;
constexpr std::size_t kFineClasses = kFineLimit / kGrain;
constexpr std::size_t kClassesPerDoubling = 4;
constexpr std::size_t kDoublings = static_cast<std::size_t>(std::countr_zero(kLargestKept / kFineLimit));
constexpr std::size_t kClasses = kFineClasses + kClassesPerDoubling * kDoublings;
static_assert(std::has_single_bit(kLargestKept) && kLargestKept >= kFineLimit);

constexpr std::size_t ClassOf(std::size_t size) noexcept {
    if (size <= kFineLimit) {
        return (size - 1) / kGrain;
    }
    // 257..512 is the first doubling: its classes end at 320, 384, 448, 512.
    const std::size_t last = size - 1;
    const auto width = static_cast<std::size_t>(std::bit_width(last));
    const std::size_t step = last >> (width - 3); // 4..7
    return kFineClasses + (width - 9) * kClassesPerDoubling + (step - kClassesPerDoubling);
}

constexpr std::size_t ClassSize(std::size_t c) noexcept {
    if (c < kFineClasses) {
        return (c + 1) * kGrain;
    }
    const std::size_t doubling = (c - kFineClasses) / kClassesPerDoubling;
    const std::size_t index = (c - kFineClasses) % kClassesPerDoubling;
    const std::size_t base = kFineLimit << doubling;
    return base + (index + 1) * (base / kClassesPerDoubling);
}

static_assert(ClassOf(1) == 0 && ClassOf(256) == kFineClasses - 1 && ClassOf(257) == kFineClasses);
static_assert(ClassSize(kFineClasses) == 320 && ClassOf(320) == kFineClasses && ClassOf(321) == kFineClasses + 1);
static_assert(ClassSize(ClassOf(513)) == 640 && ClassOf(kLargestKept) == kClasses - 1);
static_assert(ClassSize(kClasses - 1) == kLargestKept);

// The most blocks each class keeps.
constexpr std::array<std::size_t, kClasses> kKeptLimits = [] {
    std::array<std::size_t, kClasses> limits{};
    for (std::size_t c = 0; c < kClasses; ++c) {
        limits[c] = std::min(kKeptPerClass, kKeptBytesPerClass / ClassSize(c));
    }
    return limits;
}();

// The blocks of the default alignment, and those aligned to
// kLargestKeptAlignment (for any alignment past the default up to it).
enum Tier : std::size_t { kPlain, kAligned, kTiers };

constexpr std::align_val_t kTierAlignment{kLargestKeptAlignment};

struct FreeBlock {
    FreeBlock* next;
};

struct FreeList {
    FreeBlock* head = nullptr;
    std::size_t count = 0;
};

// When a class has neither a block let go of nor a spare to give, it takes
// one block from the heap and half as many again as it has taken so far (at
// most kMostRefillBytes of them), and keeps those as spares, apart from the
// blocks let go of: a battle that reaches a new peak of live units or shots a
// little above the last one then finds their blocks already there.
constexpr std::size_t kMostRefillBytes = 16384;

// The spares of a class, and how many blocks it has taken from the heap.
struct Spares {
    FreeList list;
    std::size_t taken = 0;
};

// Plain thread-local data, usable at any time in the thread's life, also
// after the keeper below has let go of the blocks (closed is then set).
thread_local constinit FreeList t_lists[kTiers][kClasses] = {};
thread_local constinit Spares t_spares[kTiers][kClasses] = {};
thread_local constinit bool t_keeperMade = false;
thread_local constinit bool t_closed = false;

void* NewBlock(std::size_t bytes, Tier tier) {
    return tier == kPlain ? ::operator new(bytes) : ::operator new(bytes, kTierAlignment);
}

void DeleteBlock(void* block, Tier tier) noexcept {
    if (tier == kPlain) {
        ::operator delete(block);
    } else {
        ::operator delete(block, kTierAlignment);
    }
}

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
        for (std::size_t tier = 0; tier < kTiers; ++tier) {
            for (std::size_t c = 0; c < kClasses; ++c) {
                GiveAllBack(t_lists[tier][c], c, static_cast<Tier>(tier));
                GiveAllBack(t_spares[tier][c].list, c, static_cast<Tier>(tier));
            }
        }
    }

    static void GiveAllBack(FreeList& list, std::size_t c, Tier tier) noexcept {
        while (FreeBlock* block = list.head) {
            QUARN_UNPOISON(block, ClassSize(c));
            list.head = block->next;
            DeleteBlock(block, tier);
        }
        list.count = 0;
    }
};

[[gnu::noinline]] void MakeKeeper() noexcept {
    static thread_local Keeper keeper;
    (void)keeper;
}

// The first block of a list that has one, for `size` bytes of its class's
// `classSize`.
[[gnu::always_inline]] inline void* Pop(FreeList& list, std::size_t size, std::size_t classSize) noexcept {
    FreeBlock* const block = list.head;
    QUARN_UNPOISON(block, classSize);
    list.head = block->next;
    --list.count;
    // Only the size asked for is the caller's to touch.
    QUARN_POISON(reinterpret_cast<char*>(block) + size, classSize - size);
    return block;
}

// A block of class `c` for `size` bytes when no block of the class was let
// go of: a spare, or a fresh one from the heap, taking the class's next
// spares with it.
[[gnu::noinline]] void* TakeSpare(std::size_t size, std::size_t c, Tier tier) {
    const std::size_t classSize = ClassSize(c);
    Spares& spares = t_spares[tier][c];
    if (spares.list.head) {
        return Pop(spares.list, size, classSize);
    }
    if (!t_keeperMade) {
        MakeKeeper();
    }
    // Room for the largest size of the class, so that the block serves any.
    void* const block = NewBlock(classSize, tier);
    ++spares.taken;
    QUARN_POISON(static_cast<char*>(block) + size, classSize - size);
    if (t_closed) {
        return block; // no keeper is left to give spares back
    }
    const std::size_t most = std::max<std::size_t>(1, kMostRefillBytes / classSize);
    const std::size_t refill = Engine::SparesToMake(spares.taken, most);
    try {
        for (std::size_t i = 0; i < refill; ++i) {
            auto* const spare = static_cast<FreeBlock*>(NewBlock(classSize, tier));
            spare->next = spares.list.head;
            spares.list.head = spare;
            ++spares.list.count;
            ++spares.taken;
            QUARN_POISON(spare, classSize);
        }
    } catch (const std::bad_alloc&) {
        // The block asked for is there; the spares can wait for the next time.
    }
    return block;
}

// A block of a kept size (1..kLargestKept) from the lists of `tier`.
[[gnu::always_inline]] inline void* Take(std::size_t size, Tier tier) {
    const std::size_t c = ClassOf(size);
    FreeList& list = t_lists[tier][c];
    if (list.head) {
        return Pop(list, size, ClassSize(c));
    }
    return TakeSpare(size, c, tier);
}

[[gnu::always_inline]] inline void Give(void* block, std::size_t size, Tier tier) noexcept {
    const std::size_t c = ClassOf(size);
    // The bytes past the size asked for were kept from the caller.
    QUARN_UNPOISON(block, ClassSize(c));
    if (t_keeperMade && !t_closed) {
        FreeList& list = t_lists[tier][c];
        if (list.count < kKeptLimits[c]) {
            auto* const kept = static_cast<FreeBlock*>(block);
            kept->next = list.head;
            list.head = kept;
            ++list.count;
            QUARN_POISON(block, ClassSize(c));
            return;
        }
    }
    DeleteBlock(block, tier);
}

// 1..kLargestKept (a size of 0, which no caller asks for, goes to the heap).
constexpr bool IsKept(std::size_t size) noexcept { return size - 1 < kLargestKept; }

bool KeptAligned(std::size_t size, std::align_val_t alignment) noexcept {
    return IsKept(size) && static_cast<std::size_t>(alignment) <= kLargestKeptAlignment;
}

} // namespace

void* TakeBlock(std::size_t size) {
    if (!IsKept(size)) {
        return ::operator new(size);
    }
    return Take(size, kPlain);
}

void GiveBlock(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (!IsKept(size)) {
        ::operator delete(block);
        return;
    }
    Give(block, size, kPlain);
}

void* TakeBlock(std::size_t size, std::align_val_t alignment) {
    if (static_cast<std::size_t>(alignment) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        return TakeBlock(size);
    }
    if (!KeptAligned(size, alignment)) {
        return ::operator new(size, alignment);
    }
    return Take(size, kAligned);
}

void GiveBlock(void* block, std::size_t size, std::align_val_t alignment) noexcept {
    if (static_cast<std::size_t>(alignment) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        GiveBlock(block, size);
        return;
    }
    if (block == nullptr) {
        return;
    }
    if (!KeptAligned(size, alignment)) {
        ::operator delete(block, alignment);
        return;
    }
    Give(block, size, kAligned);
}

std::size_t SpareBlocks(std::size_t size) noexcept {
    if (!IsKept(size)) {
        return 0;
    }
    return t_spares[kPlain][ClassOf(size)].list.count;
}

} // namespace Rx::detail
