/*
 * Checks a queue that serves the highest priority first and, within one priority, the item that
 * came first. Each priority behaves as its own queue that may run empty and fill again, while the
 * count covers them together. Taking from an empty queue throws, also after Clear.
 */
#include "src/App/PriorityQueue.h"

#include "engine/base/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(PriorityQueueTest, ServesTheHighestPriorityFirstAndInOrderWithinOne) {
    PriorityQueue<std::string> queue;
    queue.Enqueue(1, "a");
    queue.Enqueue(5, "b");
    queue.Enqueue(1, "c");
    queue.Enqueue(5, "d");

    std::vector<std::string> served;
    std::vector<std::size_t> counts;
    while (queue.Count() > 0) {
        counts.push_back(queue.Count());
        served.push_back(queue.Dequeue());
    }
    EXPECT_EQ(served, (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_EQ(counts, (std::vector<std::size_t>{4, 3, 2, 1}));
    EXPECT_EQ(queue.Count(), 0u);
}

TEST(PriorityQueueTest, NegativePrioritiesAreOrdinaryKeys) {
    PriorityQueue<int> queue;
    queue.Enqueue(-1, -1);
    queue.Enqueue(0, 0);
    queue.Enqueue(-5, -5);
    EXPECT_EQ(queue.Dequeue(), 0);
    EXPECT_EQ(queue.Dequeue(), -1);
    EXPECT_EQ(queue.Dequeue(), -5);
}

// A priority that has run dry must neither block the lower ones nor lose its rank: 9 is served
// ahead of 1 again once it has an item.
TEST(PriorityQueueTest, AnEmptiedPriorityIsSkippedUntilItemsArriveAgain) {
    PriorityQueue<std::string> queue;
    queue.Enqueue(9, "high");
    queue.Enqueue(1, "low");
    EXPECT_EQ(queue.Dequeue(), "high");
    EXPECT_EQ(queue.Dequeue(), "low"); // priority 9 is empty now and skipped
    queue.Enqueue(1, "low again");
    queue.Enqueue(9, "high again");
    EXPECT_EQ(queue.Dequeue(), "high again");
    EXPECT_EQ(queue.Dequeue(), "low again");
}

// A priority's items keep their order while its queue wraps round its slots
// and grows in the middle of a wrap, and an item handed out is no longer held.
TEST(PriorityQueueTest, KeepsOrderThroughWrapsAndGrowthAndHoldsNothingHandedOut) {
    PriorityQueue<std::shared_ptr<int>> queue;
    std::vector<std::shared_ptr<int>> made;
    int next = 0;
    // Numbers the items from 0 upwards and keeps a second reference to each in made, which the
    // reference count check at the end relies on.
    const auto enqueue = [&](int n) {
        for (int i = 0; i < n; ++i) {
            made.push_back(std::make_shared<int>(next++));
            queue.Enqueue(2, made.back());
        }
    };
    std::vector<int> served;
    const auto dequeue = [&](int n) {
        for (int i = 0; i < n; ++i) {
            served.push_back(*queue.Dequeue());
        }
    };
    // The queue's length goes 3, 1, 4, 9, 3, 5 and finally 0, with 13 items served in total.
    enqueue(3);
    dequeue(2);
    enqueue(3); // wraps round the first slots
    enqueue(5); // grows while wrapped
    dequeue(6);
    enqueue(2);
    dequeue(static_cast<int>(queue.Count()));
    std::vector<int> expected(static_cast<std::size_t>(next));
    for (int i = 0; i < next; ++i) {
        expected[static_cast<std::size_t>(i)] = i;
    }
    EXPECT_EQ(served, expected);
    for (const auto& item : made) {
        // One owner left means that only made holds the item, so the queue has cleared the slot it
        // was served from.
        EXPECT_EQ(item.use_count(), 1) << *item;
    }
}

TEST(PriorityQueueTest, DequeueWithNothingQueuedFails) {
    PriorityQueue<int> queue;
    EXPECT_THROW(queue.Dequeue(), Engine::InvalidOperationException);
    queue.Enqueue(3, 1);
    queue.Enqueue(4, 2);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_THROW(queue.Dequeue(), Engine::InvalidOperationException);
}

} // namespace
