/*
 * Checks that a ReactiveProperty replays its current value to a new subscriber, then notifies on
 * changes and skips equal values unless forced. The later tests make the handler set the value or
 * throw during that replay, while Subscribe has not yet returned.
 */
#include "engine/rx/ReactiveProperty.h"

#include "tests/engine/rx/Recorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using RxTest::Recorder;

namespace {

TEST(ReactiveProperty, NewSubscriberHearsTheCurrentValueThenEveryChange) {
    Rx::ReactiveProperty<int> property(5);
    Recorder<int> first;
    auto f = first.SubscribeTo(property);
    property.SetValue(6);
    Recorder<int> second;
    auto s = second.SubscribeTo(property);
    property.SetValue(7);
    EXPECT_EQ(first.values, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(second.values, (std::vector<int>{6, 7}));
    EXPECT_EQ(property.Value(), 7);
}

TEST(ReactiveProperty, EqualValuesAreSkippedUnlessForced) {
    Rx::ReactiveProperty<std::string> property(std::string("a"));
    Recorder<std::string> recorder;
    auto r = recorder.SubscribeTo(property);
    property.SetValue("a");
    property.SetValue("b");
    property.SetValue("b");
    // Forcing bypasses the comparison, which accounts for the second "b"; the plain repeat before
    // it is skipped.
    property.SetValueAndForceNotify("b");
    EXPECT_EQ(recorder.values, (std::vector<std::string>{"a", "b", "b"}));
}

TEST(ReactiveProperty, DefaultValueAndReadOnlyViewShareTheProperty) {
    Rx::ReactiveProperty<long> property;
    Rx::ReadOnlyReactiveProperty<long> view = property.AsReadOnly();
    Recorder<long> recorder;
    auto r = recorder.SubscribeTo(view);
    property.SetValue(3);
    EXPECT_EQ(view.Value(), 3);
    // The 0 is the replay of the default value.
    EXPECT_EQ(recorder.values, (std::vector<long>{0, 3}));
}

TEST(ReactiveProperty, ValueSetInsideTheReplayReachesTheNewSubscriber) {
    Rx::ReactiveProperty<int> property(1);
    std::vector<int> seen;
    auto s = property.Subscribe([&](const int& v) {
        seen.push_back(v);
        // The subscriber must already be attached during its replay to hear this 2. Hearing it
        // sets 2 again, which equals the current value and so ends the recursion.
        property.SetValue(2);
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(ReactiveProperty, HandlerThrowingOnTheReplayIsDetached) {
    Rx::ReactiveProperty<int> property(1);
    std::exception_ptr error;
    int calls = 0;
    auto s = property.Subscribe(
        [&](const int&) {
            ++calls;
            throw std::runtime_error("bad");
        },
        [&](std::exception_ptr e) { error = e; });
    // The throw during the replay already detached the handler, so this set must not call it
    // again.
    property.SetValue(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(error);
    EXPECT_FALSE(property.HasObservers());
}

} // namespace
