// The thread pool, the countdown and the result queue. The tests never sleep:
// work items wait on gates that the test opens, and the test waits on latches
// and futures that the items fulfil, or for the pool's progress.

#include "engine/threading/ThreadPool.h"
#include "engine/threading/Countdown.h"
#include "engine/threading/ResultQueue.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Engine::Countdown;
using Engine::ResultQueue;
using Engine::ThreadPool;
using Engine::ThreadPoolOptions;

// The bound of the waits for progress: WaitForProgress must return long before
// it, and a wait that did not would hold the suite up instead of passing.
constexpr double kLongBound = 3600.0;

// A gate that work items wait at until the test opens it.
class Gate {
public:
    void Wait() { m_opened.wait(); }
    void Open() { m_promise.set_value(); }

private:
    std::promise<void> m_promise;
    std::shared_future<void> m_opened = m_promise.get_future().share();
};

TEST(ThreadPoolTest, CountsComeFromTheProcessorCountOrTheOptions) {
    ThreadPool machine;
    EXPECT_EQ(machine.ProcessorCount(), ThreadPool::MachineProcessorCount());
    EXPECT_EQ(machine.MaxThreads(), machine.ProcessorCount());
    EXPECT_EQ(machine.MinThreads(), 1);

    ThreadPool small(ThreadPoolOptions{.processorCount = 3});
    EXPECT_EQ(small.ProcessorCount(), 3);
    EXPECT_EQ(small.MaxThreads(), 3);
    EXPECT_EQ(ThreadPool(ThreadPoolOptions{.processorCount = 3, .maxThreads = 7}).MaxThreads(), 7);
}

TEST(ThreadPoolTest, SettersRefuseCountsOutsideTheOtherBound) {
    ThreadPool pool(ThreadPoolOptions{.processorCount = 4});
    struct Case {
        const char* what;
        bool max;
        int value;
        bool accepted;
        int minAfter;
        int maxAfter;
    };
    const Case cases[] = {
        {"min above max", false, 5, false, 1, 4},
        {"min 0", false, 0, false, 1, 4},
        {"min 2", false, 2, true, 2, 4},
        {"max below min", true, 1, false, 2, 4},
        {"max lowered to min", true, 2, true, 2, 2},
        {"max raised above the processors", true, 9, true, 2, 9},
    };
    for (const Case& c : cases) {
        const bool accepted = c.max ? pool.SetMaxThreads(c.value) : pool.SetMinThreads(c.value);
        EXPECT_EQ(accepted, c.accepted) << c.what;
        EXPECT_EQ(pool.MinThreads(), c.minAfter) << c.what;
        EXPECT_EQ(pool.MaxThreads(), c.maxAfter) << c.what;
    }
}

TEST(ThreadPoolTest, ItemsRunOnWorkersAndNoMoreAtOnceThanTheMaximum) {
    ThreadPool pool(ThreadPoolOptions{.processorCount = 8, .maxThreads = 3});
    Gate gate;
    std::latch started(3);
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::mutex idsMutex;
    std::set<std::thread::id> ids;
    Countdown pending;
    for (int i = 0; i < 10; ++i) {
        pending.Increment();
        ASSERT_TRUE(pool.QueueUserWorkItem([&] {
            Countdown::Guard done(pending);
            const int now = ++running;
            int seen = mostAtOnce.load();
            while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
            }
            {
                std::lock_guard lock(idsMutex);
                ids.insert(std::this_thread::get_id());
            }
            started.count_down();
            gate.Wait();
            --running;
        }));
    }
    started.wait();
    // Three items hold the three workers; the other seven wait in the queue.
    EXPECT_EQ(pool.ThreadCount(), 3);
    EXPECT_EQ(pool.PendingCount(), 7u);
    EXPECT_FALSE(pending.IsDone());
    gate.Open();
    while (!pending.IsDone()) {
        pool.WaitForProgress(kLongBound);
    }
    EXPECT_EQ(mostAtOnce.load(), 3);
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids.count(std::this_thread::get_id()), 0u);
}

TEST(ThreadPoolTest, OneWorkerStartsItemsInQueueOrder) {
    ThreadPool pool(ThreadPoolOptions{.processorCount = 1});
    ResultQueue<int> order;
    Countdown pending;
    for (int i = 0; i < 50; ++i) {
        pending.Increment();
        pool.QueueUserWorkItem([&order, &pending, i] {
            order.Push(i);
            pending.Decrement();
        });
    }
    while (!pending.IsDone()) {
        pool.WaitForProgress(kLongBound);
    }
    const std::vector<int> seen = order.Drain();
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(order.Empty());
}

TEST(ThreadPoolTest, LoweringTheMaximumEndsSurplusWorkersAfterTheirItem) {
    ThreadPool pool(ThreadPoolOptions{.processorCount = 4});
    Gate gate;
    std::latch started(4);
    Countdown pending;
    for (int i = 0; i < 4; ++i) {
        pending.Increment();
        pool.QueueUserWorkItem([&] {
            Countdown::Guard done(pending);
            started.count_down();
            gate.Wait();
        });
    }
    started.wait();
    ASSERT_TRUE(pool.SetMaxThreads(1));
    // No running item is interrupted: all four are still at the gate.
    EXPECT_EQ(pool.ThreadCount(), 4);
    gate.Open();
    while (!pending.IsDone() || pool.ThreadCount() > 1) {
        std::this_thread::yield();
    }
    EXPECT_EQ(pool.ThreadCount(), 1);

    // Raising it again gives waiting items workers of their own.
    Gate second;
    std::latch twoStarted(2);
    for (int i = 0; i < 2; ++i) {
        pending.Increment();
        pool.QueueUserWorkItem([&] {
            Countdown::Guard done(pending);
            twoStarted.count_down();
            second.Wait();
        });
    }
    ASSERT_TRUE(pool.SetMaxThreads(2));
    twoStarted.wait();
    EXPECT_EQ(pool.ThreadCount(), 2);
    second.Open();
    while (!pending.IsDone()) {
        pool.WaitForProgress(kLongBound);
    }
}

TEST(ThreadPoolTest, AnItemThatThrowsIsLoggedAndTheWorkerGoesOn) {
    TestSupport::LogCapture log;
    std::promise<void> after;
    {
        ThreadPool pool(ThreadPoolOptions{.processorCount = 1});
        Countdown pending;
        pending.Increment();
        pool.QueueUserWorkItem([&] {
            Countdown::Guard done(pending);
            throw std::runtime_error("table text broken");
        });
        pool.QueueUserWorkItem([&] { after.set_value(); });
        after.get_future().wait();
        EXPECT_TRUE(pending.IsDone());
        EXPECT_EQ(pool.ThreadCount(), 1);
    }
    // The pool is joined: the worker's log entry is complete.
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "table text broken"));
}

TEST(ThreadPoolTest, DestroyingThePoolRunsWhatIsStillQueued) {
    std::atomic<int> ran{0};
    auto gate = std::make_unique<Gate>();
    {
        ThreadPool pool(ThreadPoolOptions{.processorCount = 2});
        std::latch held(2);
        for (int i = 0; i < 2; ++i) {
            pool.QueueUserWorkItem([&] {
                held.count_down();
                gate->Wait();
                ++ran;
            });
        }
        for (int i = 0; i < 20; ++i) pool.QueueUserWorkItem([&] { ++ran; });
        held.wait();
        EXPECT_EQ(pool.PendingCount(), 20u);
        EXPECT_FALSE(pool.QueueUserWorkItem({}));
        gate->Open();
    }
    EXPECT_EQ(ran.load(), 22);
}

TEST(ThreadPoolTest, WaitForProgressReturnsFalseAtOnceWhenNothingIsQueuedOrRunning) {
    ThreadPool pool(ThreadPoolOptions{.processorCount = 2});
    EXPECT_FALSE(pool.WaitForProgress(kLongBound)) << "a pool that never had work";

    std::latch ran(1);
    pool.QueueUserWorkItem([&] { ran.count_down(); });
    ran.wait();
    // The item may still be on its way out of the worker: wait until the pool
    // says nothing is left, which it does at once when the item is gone.
    while (pool.WaitForProgress(kLongBound)) {
    }
    EXPECT_FALSE(pool.WaitForProgress(kLongBound)) << "a pool whose work is all done";
}

TEST(ThreadPoolTest, WaitForProgressReturnsTrueOnceAnItemFinishes) {
    ThreadPool pool(ThreadPoolOptions{.processorCount = 2});
    // Items that queue their successor before they end, until told to stop: the
    // pool is never idle, and some item always finishes after the wait began,
    // in whatever order the threads run.
    std::atomic<bool> stop{false};
    std::atomic<int> finished{0};
    std::function<void()> item = [&] {
        if (!stop.load()) pool.QueueUserWorkItem(item);
        ++finished;
    };
    ASSERT_TRUE(pool.QueueUserWorkItem(item));
    EXPECT_TRUE(pool.WaitForProgress(kLongBound));
    EXPECT_GE(finished.load(), 1);
    stop = true;
    while (pool.WaitForProgress(kLongBound)) {
    }
    EXPECT_EQ(pool.PendingCount(), 0u);
}

TEST(ThreadPoolTest, WaitForProgressRunsOutWhenTheRunningItemDoesNotFinish) {
    ThreadPool pool(ThreadPoolOptions{.processorCount = 1});
    Gate gate;
    std::latch started(1);
    Countdown pending;
    pending.Increment();
    pool.QueueUserWorkItem([&] {
        Countdown::Guard done(pending);
        started.count_down();
        gate.Wait();
    });
    started.wait();
    // The item waits at the gate until the test opens it: no item can finish.
    EXPECT_FALSE(pool.WaitForProgress(0.01));
    EXPECT_FALSE(pool.WaitForProgress(0.0));
    gate.Open();
    // The loop of a caller that waits for its workers: each pass either sees
    // the item finish or finds the pool idle; it never waits out the bound.
    while (!pending.IsDone()) {
        pool.WaitForProgress(kLongBound);
    }
    while (pool.WaitForProgress(kLongBound)) {
    }
    EXPECT_FALSE(pool.WaitForProgress(kLongBound));
}

TEST(CountdownTest, ResultsPushedBeforeTheLastDecrementAreAllDrained) {
    ThreadPool pool(ThreadPoolOptions{.processorCount = 4});
    Countdown pending;
    ResultQueue<std::unique_ptr<int>> results;
    for (int i = 0; i < 200; ++i) {
        pending.Increment();
        pool.QueueUserWorkItem([&pending, &results, i] {
            Countdown::Guard done(pending);
            if (i % 7 == 0) results.Push(std::make_unique<int>(i));
        });
    }
    std::vector<std::unique_ptr<int>> seen;
    // The main thread's poll: each pass takes what has come so far.
    while (!pending.IsDone()) {
        for (auto& r : results.Drain()) seen.push_back(std::move(r));
        pool.WaitForProgress(kLongBound);
    }
    for (auto& r : results.Drain()) seen.push_back(std::move(r));
    EXPECT_EQ(seen.size(), 29u); // 0, 7, ..., 196
    EXPECT_EQ(pending.Count(), 0);
}

} // namespace
