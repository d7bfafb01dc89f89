/*
 * Checks the order in which a sequential executor starts its items and when it moves on. The items
 * write their names to a shared log as they start and finish only when a test sets their flag, so
 * the log gives the start order while the flags control progress. Updates come from direct calls
 * or, in the last test, from a pumped frame timeline.
 */
#include "src/Common/SequentialExecutor.h"

#include "engine/rx/FrameClock.h"
#include "engine/rx/FrameTimeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Quarn::Common::SequentialExecutor;

struct Item final : SequentialExecutor::IExecution {
    Item(std::string name_, std::vector<std::string>& log_) : name(std::move(name_)), log(log_) {}
    bool Done() const override { return done; }
    void Execute() override { log.push_back(name); }
    std::string name;
    // A reference to the fixture's log, so an item must not execute after the fixture is gone.
    std::vector<std::string>& log;
    bool done = false;
};

class SequentialExecutorTest : public ::testing::Test {
protected:
    std::shared_ptr<Item> Make(const char* name) { return std::make_shared<Item>(name, m_log); }
    std::vector<std::string> m_log;
};

TEST_F(SequentialExecutorTest, HigherPriorityFirstThenOldestFirstOneAtATime) {
    SequentialExecutor executor;
    auto a = Make("a0"), b = Make("b5"), c = Make("c0");
    executor.Register(a, 0);
    executor.Register(b, 5);
    executor.Register(c, 0);
    executor.Update();
    executor.Update(); // b not done: nothing else starts
    EXPECT_EQ(m_log, (std::vector<std::string>{"b5"}));
    b->done = true;
    // This one update both retires b5 and starts the next item; a0 goes before c0 because it was
    // registered earlier at the same priority.
    executor.Update();
    a->done = true;
    executor.Update();
    EXPECT_EQ(m_log, (std::vector<std::string>{"b5", "a0", "c0"}));
    // c0 is running with nothing left waiting, and that still counts as not done.
    EXPECT_FALSE(executor.Done());
    c->done = true;
    executor.Update();
    EXPECT_TRUE(executor.Done());
}

TEST_F(SequentialExecutorTest, AHigherPriorityItemWaitsForTheRunningOne) {
    SequentialExecutor executor;
    auto a = Make("a0");
    executor.Register(a, 0);
    executor.Update();
    executor.Register(Make("b9"), 9);
    executor.Update();
    EXPECT_EQ(m_log, (std::vector<std::string>{"a0"}));
    a->done = true;
    executor.Update();
    EXPECT_EQ(m_log, (std::vector<std::string>{"a0", "b9"}));
}

TEST_F(SequentialExecutorTest, AutoUpdateRunsEachFrameUntilEndAndCancelAllKeepsTheRunningItem) {
    Rx::FrameTimeline timeline;
    Rx::FrameClock::Bind(&timeline);
    SequentialExecutor executor;
    auto a = Make("a"), b = Make("b");
    // Being done before it starts does not make an item skipped: it is executed in one frame and b
    // follows in the next.
    a->done = true;
    executor.Register(a, 0);
    executor.Register(b, 0);
    executor.AutoUpdate();
    executor.AutoUpdate(); // one subscription only
    timeline.Pump(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"a"}));
    timeline.Pump(1.0f / 60.0f, 1.0f / 60.0f); // a is done: b starts, one item a frame
    EXPECT_EQ(m_log, (std::vector<std::string>{"a", "b"}));
    executor.Register(Make("c"), 0);
    // Drops the waiting c but leaves b, which has already started, as the current item.
    executor.CancelAll();
    EXPECT_EQ(executor.NowExecution(), b);
    executor.Register(Make("d"), 0);
    executor.End();
    // After End() this must not bring the updates back: b is done and d is waiting, yet the next
    // pump neither starts d nor replaces b.
    executor.AutoUpdate();
    b->done = true;
    timeline.Pump(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(executor.NowExecution(), b);
    // The timeline is a local, so the frame clock must let go of its address before the test
    // returns.
    Rx::FrameClock::Bind(nullptr);
}

} // namespace
