#include "src/App/PriorityQueue.h"

#include "engine/base/Exceptions.h"

#include <gtest/gtest.h>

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
