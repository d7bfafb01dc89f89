#include "engine/rx/detail/SmallBlocks.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <thread>
#include <vector>

namespace {

using Rx::detail::GiveBlock;
using Rx::detail::kKeptBytesPerClass;
using Rx::detail::kKeptPerClass;
using Rx::detail::kLargestKept;
using Rx::detail::kLargestKeptAlignment;
using Rx::detail::SpareBlocks;
using Rx::detail::TakeBlock;

// Each case runs on a thread of its own, whose kept blocks start empty and go
// back to the heap when it ends (the leak checker sees any that do not).
template <class Body>
void OnFreshThread(Body body) {
    std::thread thread(body);
    thread.join();
}

static_assert(kLargestKept == 2048);

TEST(SmallBlocksTest, ABlockLetGoOfServesTheNextSizeOfItsClass) {
    OnFreshThread([] {
        struct Case {
            std::size_t given;
            std::size_t taken;
            bool same;
        };
        // Above 256 bytes the classes are four to a doubling: 320, 384, 448,
        // 512, 640 and so on up to the largest kept, 2048.
        const Case cases[] = {
            {1, 16, true},      {20, 32, true},      {32, 17, true},     {40, 48, true},     {48, 49, false},
            {16, 17, false},    {256, 241, true},    {100, 200, false},  {257, 320, true},   {320, 321, false},
            {321, 384, true},   {500, 449, true},    {512, 513, false},  {600, 640, true},   {752, 700, true},
            {1000, 1024, true}, {1024, 1025, false}, {1280, 1100, true}, {2048, 1800, true}, {256, 257, false},
        };
        for (const Case& c : cases) {
            void* block = TakeBlock(c.given);
            GiveBlock(block, c.given);
            void* again = TakeBlock(c.taken);
            // The whole of the size asked for is there, for the sanitizer too.
            std::memset(again, 0xab, c.taken);
            EXPECT_EQ(again == block, c.same) << c.given << " then " << c.taken;
            GiveBlock(again, c.taken);
            if (!c.same) {
                EXPECT_EQ(TakeBlock(c.given), block) << c.given;
                GiveBlock(block, c.given);
            }
        }
    });
}

// A class of large blocks keeps no more than its share of bytes.
TEST(SmallBlocksTest, ALargeClassKeepsAtMostItsBytes) {
    OnFreshThread([] {
        constexpr std::size_t kKept = kKeptBytesPerClass / kLargestKept;
        static_assert(kKept < kKeptPerClass);
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < kKept + 1; ++i) {
            blocks.push_back(TakeBlock(kLargestKept));
        }
        for (void* block : blocks) {
            GiveBlock(block, kLargestKept);
        }
        // The one past the limit, let go of last, went back to the heap.
        for (std::size_t i = kKept; i-- > 0;) {
            ASSERT_EQ(TakeBlock(kLargestKept), blocks[i]) << i;
        }
        for (std::size_t i = 0; i < kKept; ++i) {
            GiveBlock(blocks[i], kLargestKept);
        }
    });
}

// Blocks aligned past the default are kept apart from the plain ones, keep
// their alignment when they serve again, and an alignment past the largest
// kept comes from the heap.
TEST(SmallBlocksTest, AlignedBlocksAreKeptApart) {
    OnFreshThread([] {
        const auto aligned = std::align_val_t{kLargestKeptAlignment};
        const auto isAligned = [](const void* block, std::size_t alignment) {
            return reinterpret_cast<std::uintptr_t>(block) % alignment == 0;
        };
        void* block = TakeBlock(576, aligned);
        EXPECT_TRUE(isAligned(block, kLargestKeptAlignment));
        std::memset(block, 1, 576);
        GiveBlock(block, 576, aligned);
        void* plain = TakeBlock(576);
        EXPECT_NE(plain, block);
        void* again = TakeBlock(600, std::align_val_t{32});
        EXPECT_EQ(again, block);
        std::memset(again, 2, 600);
        GiveBlock(again, 600, std::align_val_t{32});
        GiveBlock(plain, 576);
        // An alignment of the default is the plain blocks'.
        EXPECT_EQ(TakeBlock(576, std::align_val_t{alignof(std::max_align_t)}), plain);
        GiveBlock(plain, 576, std::align_val_t{alignof(std::max_align_t)});

        for (const std::size_t size : {std::size_t{16}, kLargestKept + 1}) {
            const auto wide = std::align_val_t{kLargestKeptAlignment * 2};
            void* wideBlock = TakeBlock(size, wide);
            EXPECT_TRUE(isAligned(wideBlock, kLargestKeptAlignment * 2)) << size;
            std::memset(wideBlock, 3, size);
            GiveBlock(wideBlock, size, wide);
        }
        void* large = TakeBlock(kLargestKept + 1, aligned);
        EXPECT_TRUE(isAligned(large, kLargestKeptAlignment));
        GiveBlock(large, kLargestKept + 1, aligned);
        GiveBlock(nullptr, 64, aligned);
    });
}

// A vector of a type aligned past the default gets blocks of its alignment.
TEST(SmallBlocksTest, AVectorOfAnAlignedTypeKeepsItsAlignment) {
    OnFreshThread([] {
        struct alignas(64) Line {
            unsigned char bytes[64];
        };
        for (int round = 0; round < 3; ++round) {
            Rx::detail::SmallBlockVector<Line> lines(static_cast<std::size_t>(3 + round));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(lines.data()) % alignof(Line), 0u) << round;
            std::memset(lines.data(), round, lines.size() * sizeof(Line));
        }
    });
}

TEST(SmallBlocksTest, BlocksComeBackLastGivenFirstUpToTheLimitOfAClass) {
    OnFreshThread([] {
        constexpr std::size_t kSize = 40;
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < kKeptPerClass + 1; ++i) {
            blocks.push_back(TakeBlock(kSize));
        }
        for (void* block : blocks) {
            GiveBlock(block, kSize);
        }
        // The one past the limit went back to the heap; the rest come back in
        // the reverse order of their release.
        for (std::size_t i = kKeptPerClass; i-- > 0;) {
            void* block = TakeBlock(kSize);
            ASSERT_EQ(block, blocks[i]) << i;
            std::memset(block, 0, kSize);
            blocks[i] = block;
        }
        for (std::size_t i = 0; i < kKeptPerClass; ++i) {
            GiveBlock(blocks[i], kSize);
        }
    });
}

// A class with nothing to give takes one block from the heap and half as many
// again as it has taken so far as spares; the spares serve before the heap,
// and a block let go of serves before a spare. A class of large blocks takes
// at most 16 KiB of spares at a time.
TEST(SmallBlocksTest, AClassThatGoesToTheHeapKeepsHalfAsManyAgainAsSpares) {
    OnFreshThread([] {
        for (const std::size_t size : {std::size_t{72}, kLargestKept}) {
            const std::size_t most = std::max<std::size_t>(1, 16384 / size);
            std::vector<void*> blocks;
            std::size_t taken = 0;
            std::size_t largestRefill = 0;
            for (int i = 0; i < 120; ++i) {
                const std::size_t sparesBefore = SpareBlocks(size);
                auto* block = static_cast<unsigned char*>(TakeBlock(size));
                std::memset(block, 0xcd, size);
                blocks.push_back(block);
                if (sparesBefore > 0) {
                    ASSERT_EQ(SpareBlocks(size), sparesBefore - 1) << size << " block " << i;
                } else {
                    ++taken;
                    const std::size_t refill = std::min(taken / 2, most);
                    taken += refill;
                    largestRefill = std::max(largestRefill, refill);
                    ASSERT_EQ(SpareBlocks(size), refill) << size << " block " << i;
                }
#if defined(__SANITIZE_ADDRESS__)
                // A spare, as any block, is the caller's up to the size asked
                // for (the memset above) and no further.
                if (size < kLargestKept) {
                    EXPECT_TRUE(__asan_address_is_poisoned(block + size)) << i;
                }
#endif
            }
            if (size == kLargestKept) {
                EXPECT_EQ(largestRefill, most);
            }
            EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size()) << size;

            const std::size_t spares = SpareBlocks(size);
            GiveBlock(blocks.back(), size);
            EXPECT_EQ(TakeBlock(size), blocks.back()) << size;
            EXPECT_EQ(SpareBlocks(size), spares) << size;
            for (void* block : blocks) {
                GiveBlock(block, size);
            }
        }
    });
}

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer reports a touch of the bytes past the size asked
// for, in a fresh block and in one kept for reuse, as it would for a block of
// the heap.
TEST(SmallBlocksTest, TheBytesPastTheSizeAskedForAreNotTheCallers) {
    OnFreshThread([] {
        for (int round = 0; round < 2; ++round) {
            auto* block = static_cast<char*>(TakeBlock(20));
            EXPECT_FALSE(__asan_address_is_poisoned(block + 19)) << round;
            EXPECT_TRUE(__asan_address_is_poisoned(block + 20)) << round;
            EXPECT_TRUE(__asan_address_is_poisoned(block + 31)) << round;
            GiveBlock(block, 20);
        }
        // A block of fewer bytes than its link still takes the link when kept.
        void* tiny = TakeBlock(1);
        GiveBlock(tiny, 1);
        EXPECT_EQ(TakeBlock(1), tiny);
        GiveBlock(tiny, 1);
    });
}
#endif

TEST(SmallBlocksTest, LargeBlocksAndOtherThreadsKeepTheirOwn) {
    OnFreshThread([] {
        // A block larger than any class comes from the heap whole.
        void* large = TakeBlock(kLargestKept + 1);
        std::memset(large, 0, kLargestKept + 1);
        GiveBlock(large, kLargestKept + 1);
        GiveBlock(nullptr, 24);

        void* mine = TakeBlock(24);
        GiveBlock(mine, 24);
        // A block given on another thread is kept there, and goes back to the
        // heap when that thread ends.
        OnFreshThread([&] {
            void* block = TakeBlock(24);
            GiveBlock(block, 24);
            void* theirs = TakeBlock(24);
            EXPECT_EQ(theirs, block);
            GiveBlock(theirs, 24);
        });
        EXPECT_EQ(TakeBlock(24), mine);
        GiveBlock(mine, 24);
    });
}

} // namespace
