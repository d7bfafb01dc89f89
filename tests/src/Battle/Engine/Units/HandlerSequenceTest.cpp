// Handlers heard through one subscription hear a stream as the same handlers
// subscribed one by one in a row do: in order, between the stream's observers
// before and after them, with values published from inside a handler delivered
// at once, and a handler that throws reported once and dropped alone.

#include "src/Battle/Engine/Units/HandlerSequence.h"

#include "tests/support/LogCapture.h"

#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Heard {
    std::vector<std::string> values;
    std::vector<std::string> errors;
};

// Publishes 1, 2 and 3 to three handlers between two plain observers, the
// handlers subscribed as a sequence or one by one. The second handler throws
// at 2; the third publishes 10 from inside its handling of 1.
Heard Publish(bool asSequence) {
    TestSupport::LogCapture log;
    Heard heard;
    Rx::Subject<int> subject;
    const auto note = [&heard](const char* name, int value) { heard.values.push_back(name + std::to_string(value)); };
    const auto first = [&](const int& value) { note("a", value); };
    const auto second = [&](const int& value) {
        note("b", value);
        if (value == 2) throw std::runtime_error("b refuses 2");
    };
    const auto third = [&](const int& value) {
        note("c", value);
        if (value == 1) subject.OnNext(10);
    };
    std::vector<Rx::Disposable> subscriptions;
    subscriptions.push_back(subject.Subscribe([&](const int& value) { note("before", value); }));
    if (asSequence) {
        subscriptions.push_back(subject.Subscribe(AppBattle::Units::Sequence<int>(first, second, third)));
    } else {
        subscriptions.push_back(subject.Subscribe(first));
        subscriptions.push_back(subject.Subscribe(second));
        subscriptions.push_back(subject.Subscribe(third));
    }
    subscriptions.push_back(subject.Subscribe([&](const int& value) { note("after", value); }));
    for (const int value : {1, 2, 3}) subject.OnNext(value);
    for (auto& subscription : subscriptions) subscription.Dispose();
    for (const auto& entry : log.Entries()) heard.errors.push_back(entry.message);
    return heard;
}

TEST(HandlerSequenceTest, HearsAsConsecutiveSubscriptionsDo) {
    const Heard oneByOne = Publish(false);
    const Heard sequence = Publish(true);
    EXPECT_EQ(sequence.values, oneByOne.values);
    EXPECT_EQ(sequence.errors, oneByOne.errors);
    // What both heard: the nested 10 inside the handling of 1, and the second
    // handler gone after it threw at 2.
    EXPECT_EQ(sequence.values, (std::vector<std::string>{"before1", "a1", "b1", "c1", "before10", "a10", "b10", "c10",
                                                         "after10", "after1", "before2", "a2", "b2", "c2", "after2",
                                                         "before3", "a3", "c3", "after3"}));
    ASSERT_EQ(sequence.errors.size(), 1u);
    EXPECT_NE(sequence.errors[0].find("b refuses 2"), std::string::npos);
}

} // namespace
