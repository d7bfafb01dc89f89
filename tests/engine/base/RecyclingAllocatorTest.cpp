#include "engine/base/RecyclingAllocator.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Engine::RecyclingAllocator;

// A type of this test's own, so that no other user shares its free list.
struct Shot {
    explicit Shot(std::string name) : name(std::move(name)) {}
    std::string name;
};

std::shared_ptr<Shot> Make(const std::string& name) {
    return std::allocate_shared<Shot>(RecyclingAllocator<Shot>(), name);
}

// A block comes back only once its last holder lets it go: what is still held
// keeps its memory and its value while others are made and let go around it,
// and the list never holds more than was alive at once.
TEST(RecyclingAllocatorTest, HandsOutOnlyBlocksLetGo) {
    auto kept = Make("kept");
    const Shot* keptAt = kept.get();
    std::set<const Shot*> seen{keptAt};
    for (int round = 0; round < 4; ++round) {
        std::vector<std::shared_ptr<Shot>> volley{Make("a"), Make("b"), Make("c")};
        for (const auto& shot : volley) {
            EXPECT_NE(shot.get(), keptAt);
            seen.insert(shot.get());
        }
        auto copy = volley[1];
        volley.clear();
        EXPECT_EQ(copy->name, "b") << "a block still shared is not handed out";
        EXPECT_NE(Make("d").get(), copy.get());
    }
    EXPECT_EQ(kept->name, "kept");
    EXPECT_EQ(kept.get(), keptAt);
    // At most four were alive at once, the kept one among them.
    EXPECT_LE(seen.size(), 4u);

    // A request for several blocks goes to the heap and comes back to it: it
    // neither takes a block let go nor leaves its own to be handed out.
    RecyclingAllocator<Shot> allocator;
    Shot* one = allocator.allocate(1);
    allocator.deallocate(one, 1);
    Shot* several = allocator.allocate(3);
    EXPECT_NE(several, one);
    allocator.deallocate(several, 3);
    Shot* again = allocator.allocate(1);
    EXPECT_EQ(again, one);
    allocator.deallocate(again, 1);
}

// A type aligned past the default (as a skeleton's animation state is) gets
// blocks with its alignment, fresh and handed out again.
TEST(RecyclingAllocatorTest, KeepsTheAlignmentOfAnOverAlignedType) {
    struct alignas(64) Line {
        explicit Line(int value) : value(value) {}
        int value;
    };
    std::set<const Line*> seen;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::shared_ptr<Line>> lines;
        for (int i = 0; i < 3; ++i) {
            lines.push_back(std::allocate_shared<Line>(RecyclingAllocator<Line>(), round * 10 + i));
        }
        for (int i = 0; i < 3; ++i) {
            const Line* line = lines[static_cast<std::size_t>(i)].get();
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(line) % 64, 0u);
            EXPECT_EQ(line->value, round * 10 + i);
            seen.insert(line);
        }
    }
    EXPECT_LE(seen.size(), 3u) << "later rounds take the blocks of the earlier ones";
}

// With nothing let go of, a block from the heap comes with half as many again
// as the type has taken so far as spares (at most kMostSpares); the spares
// serve before the heap, and a block let go of serves before a spare.
TEST(RecyclingAllocatorTest, AnEmptyListTakesSparesForTheNextPeak) {
    struct Contact {
        explicit Contact(int value) : value(value) {}
        const void* owner = nullptr;
        int value;
    };
    using Allocator = RecyclingAllocator<Contact>;
    Allocator allocator;
    std::vector<Contact*> made;
    std::size_t taken = 0;
    std::size_t largestRefill = 0;
    for (int i = 0; i < 300; ++i) {
        const std::size_t sparesBefore = Allocator::Spares();
        made.push_back(::new (static_cast<void*>(allocator.allocate(1))) Contact(i));
        if (sparesBefore > 0) {
            ASSERT_EQ(Allocator::Spares(), sparesBefore - 1) << i;
        } else {
            ++taken;
            const std::size_t refill = std::min(taken / 2, Allocator::kMostSpares);
            taken += refill;
            largestRefill = std::max(largestRefill, refill);
            ASSERT_EQ(Allocator::Spares(), refill) << i;
        }
    }
    EXPECT_EQ(largestRefill, Allocator::kMostSpares);
    EXPECT_EQ(std::set<Contact*>(made.begin(), made.end()).size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->value, static_cast<int>(i));
    }

    const std::size_t spares = Allocator::Spares();
    made.back()->~Contact();
    allocator.deallocate(made.back(), 1);
    EXPECT_EQ(allocator.allocate(1), made.back());
    EXPECT_EQ(Allocator::Spares(), spares);
    for (Contact* contact : made) {
        allocator.deallocate(contact, 1);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer sees an object let go onto the list as it would see
// one given back to the heap: past the list's link its bytes are closed, and
// all of them open again once the block is handed out.
TEST(RecyclingAllocatorTest, AnObjectLetGoIsClosedToTheSanitizerUntilHandedOutAgain) {
    struct Record {
        const void* owner;
        char bytes[40];
    };
    RecyclingAllocator<Record> allocator;
    Record* record = allocator.allocate(1);
    const auto* first = reinterpret_cast<const char*>(record);
    EXPECT_FALSE(__asan_address_is_poisoned(first + 47));
    allocator.deallocate(record, 1);
    EXPECT_TRUE(__asan_address_is_poisoned(first + sizeof(void*)));
    EXPECT_TRUE(__asan_address_is_poisoned(first + 47));
    Record* again = allocator.allocate(1);
    ASSERT_EQ(again, record);
    EXPECT_EQ(__asan_region_is_poisoned(again, sizeof(Record)), nullptr);
    allocator.deallocate(again, 1);
}
#endif

} // namespace
