/*
 * Pins down the contract of a value holder that tells its handlers about changes. Setting a value
 * compares it with the stored one, stores it if it differs, and then calls the handlers in the
 * order they were added, on the caller's thread. Notice calls them without a comparison, and
 * disposing drops the handlers while the holder goes on accepting values.
 */
#include "src/App/NotificationObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(NotificationObjectTest, NotifiesOnlyWhenTheValueChanges) {
    NotificationObject<int> holder(5);
    std::vector<int> seen;
    (void)holder.AddAction([&](const int& v) { seen.push_back(v); });

    holder.SetValue(5);
    EXPECT_TRUE(seen.empty());
    holder.SetValue(7);
    EXPECT_EQ(seen, std::vector<int>{7});
    EXPECT_EQ(holder.Value(), 7);
}

// NaN counts as equal to NaN here, unlike with ==, which would notify each time NaN is set again.
// Zero and negative zero count as equal too.
TEST(NotificationObjectTest, FloatingPointChangesFollowTheComparisonNotEquality) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double from;
        double to;
        bool notifies;
    };
    const std::vector<Case> cases = {
        {"zero to negative zero", 0.0, -0.0, false}, {"NaN to NaN", nan, nan, false},
        {"number to NaN", 1.0, nan, true},           {"NaN to number", nan, 1.0, true},
        {"ordinary change", 1.0, 2.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationObject<double> holder(c.from);
        int calls = 0;
        (void)holder.AddAction([&](const double&) { ++calls; });
        holder.SetValue(c.to);
        EXPECT_EQ(calls, c.notifies ? 1 : 0);
        // An equal value is not stored: the sign of zero stays.
        EXPECT_EQ(std::signbit(holder.Value()), std::signbit(c.notifies ? c.to : c.from));
    }
}

// Pointers are compared by the text they point to: two separate strings "a" are equal and cause no
// call, while an empty pointer equals only another empty one.
TEST(NotificationObjectTest, EmptyPointersDifferFromAnyObjectAndEqualEachOther) {
    using Text = std::shared_ptr<std::string>;
    const auto a = std::make_shared<std::string>("a");
    struct Case {
        const char* name;
        Text from;
        Text to;
        bool notifies;
    };
    const std::vector<Case> cases = {
        {"empty to empty", nullptr, nullptr, false},
        {"empty to object", nullptr, a, true},
        {"object to empty", a, nullptr, true},
        {"object to an equal object", a, std::make_shared<std::string>("a"), false},
        {"object to another value", a, std::make_shared<std::string>("b"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationObject<Text> holder(c.from);
        int calls = 0;
        (void)holder.AddAction([&](const Text&) { ++calls; });
        holder.SetValue(c.to);
        EXPECT_EQ(calls, c.notifies ? 1 : 0);
        // Comparing shared pointers compares addresses, so for two equal strings this proves that
        // the first object was kept, not replaced by its twin.
        EXPECT_EQ(holder.Value(), c.notifies ? c.to : c.from);
    }
}

// "x" reaches A, B and C. With B removed, "y" reaches A and C twice, once for the change and once
// for Notice. After Dispose "z" is stored but heard by nobody.
TEST(NotificationObjectTest, HandlersRunInOrderUntilRemovedOrDisposed) {
    NotificationObject<std::string> holder;
    std::vector<std::string> calls;
    (void)holder.AddAction([&](const std::string& v) { calls.push_back("A:" + v); });
    const auto b = holder.AddAction([&](const std::string& v) { calls.push_back("B:" + v); });
    (void)holder.AddAction([&](const std::string& v) { calls.push_back("C:" + v); });

    holder.SetValue("x");
    holder.RemoveAction(b);
    holder.SetValue("y");
    holder.Notice(); // nothing changed, everyone still hears the value
    holder.Dispose();
    holder.SetValue("z");
    holder.Notice();

    EXPECT_EQ(calls, (std::vector<std::string>{"A:x", "B:x", "C:x", "A:y", "C:y", "A:y", "C:y"}));
    EXPECT_EQ(holder.Value(), "z");
}

// The exception leaves through SetValue, so the caller sees it. The new value is not rolled back,
// and the handlers after the failing one are not called.
TEST(NotificationObjectTest, AFailingHandlerStopsTheNotificationAfterTheValueIsStored) {
    NotificationObject<int> holder;
    std::vector<std::string> calls;
    (void)holder.AddAction([&](const int&) { calls.push_back("first"); });
    (void)holder.AddAction([&](const int&) { throw std::runtime_error("handler failed"); });
    (void)holder.AddAction([&](const int&) { calls.push_back("third"); });

    EXPECT_THROW(holder.SetValue(3), std::runtime_error);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_EQ(holder.Value(), 3);
}

TEST(NotificationObjectTest, AHandlerAddedDuringANotificationHearsTheNextOne) {
    NotificationObject<int> holder;
    std::vector<int> late;
    (void)holder.AddAction([&](const int&) {
        // The list is still empty when the second change begins, so this handler adds another late
        // one then. Only the late handler from the first change hears 2, which is why the result
        // is {2} and not {2, 2}.
        if (late.empty()) {
            (void)holder.AddAction([&](const int& v) { late.push_back(v); });
        }
    });
    holder.SetValue(1);
    EXPECT_TRUE(late.empty());
    holder.SetValue(2);
    EXPECT_EQ(late, std::vector<int>{2});
}

TEST(NotificationObjectTest, HandlersCanBeAddedAndRemovedFromManyThreads) {
    NotificationObject<int> holder;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 100;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) {
                const auto kept = holder.AddAction([&](const int&) { calls.fetch_add(1); });
                (void)kept;
                // Adds and removes at once, next to the kept handler, so both operations race
                // across the threads. A lost removal would show up as a failure when Notice runs.
                holder.RemoveAction(holder.AddAction([](const int&) { ADD_FAILURE() << "removed handler called"; }));
            }
        });
    }
    // Joined before notifying, so the final count is exact: 4 threads with 100 kept handlers each
    // make 400 calls.
    for (auto& thread : threads) thread.join();
    holder.Notice();
    EXPECT_EQ(calls.load(), kThreads * kPerThread);
}

} // namespace
