#include "engine/rx/detail/SmallBlocks.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Rx::detail::GiveBlock;
using Rx::detail::kKeptPerClass;
using Rx::detail::kLargestKept;
using Rx::detail::TakeBlock;

// Each case runs on a thread of its own, whose kept blocks start empty and go
// back to the heap when it ends (the leak checker sees any that do not).
template <class Body>
void OnFreshThread(Body body) {
    std::thread thread(body);
    thread.join();
}

TEST(SmallBlocksTest, ABlockLetGoOfServesTheNextSizeOfItsClass) {
    OnFreshThread([] {
        struct Case {
            std::size_t given;
            std::size_t taken;
            bool same;
        };
        const Case cases[] = {
            {1, 16, true},   {20, 32, true},  {32, 17, true},   {40, 48, true},
            {48, 49, false}, {16, 17, false}, {256, 241, true}, {100, 200, false},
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
