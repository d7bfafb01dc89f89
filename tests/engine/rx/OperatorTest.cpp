/*
 * Drives the stream operators by hand and checks what comes out at the far end. Most tests chain
 * operators onto a Subject, subscribe a Recorder, publish a few values and compare the recorded
 * values, completions and error. Many also ask the source HasObservers afterwards, since a chain
 * that ended by itself must have detached even though the source is still live. A ReactiveProperty
 * stands in as the source where a value has to arrive while Subscribe is still running.
 */
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

#include "tests/engine/rx/Recorder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using RxTest::Recorder;

namespace {

// Wraps the error without throwing it. It derives from std::exception, so Recorder::ErrorMessage
// can give the text back.
std::exception_ptr Failure(const char* message) { return std::make_exception_ptr(std::runtime_error(message)); }

TEST(Operators, WhereSelectAndDoChain) {
    Rx::Subject<int> subject;
    std::vector<int> tapped;
    Recorder<std::string> recorder;
    // Do sits behind Where, so it sees only what the filter let through: 1 and 3 are dropped,
    // while 2 and 4 are tapped and then turned into "#2" and "#4".
    auto r = recorder.SubscribeTo(subject.Where([](const int& v) { return v % 2 == 0; })
                                      .Do([&](const int& v) { tapped.push_back(v); })
                                      .Select([](const int& v) { return "#" + std::to_string(v); }));
    for (int v : {1, 2, 3, 4}) {
        subject.OnNext(v);
    }
    subject.OnCompleted();
    EXPECT_EQ(tapped, (std::vector<int>{2, 4}));
    EXPECT_EQ(recorder.values, (std::vector<std::string>{"#2", "#4"}));
    EXPECT_EQ(recorder.completions, 1);
}

TEST(Operators, ErrorsTravelThroughTheChain) {
    Rx::Subject<int> subject;
    Recorder<int> recorder;
    auto r = recorder.SubscribeTo(subject.Where([](const int&) { return true; }).Skip(1).DistinctUntilChanged());
    // Sent before any value, while Skip(1) still has one to drop: the error must not be counted as
    // the skipped item.
    subject.OnError(Failure("upstream"));
    EXPECT_EQ(recorder.ErrorMessage(), "upstream");
}

TEST(Operators, ThrowingSelectorBecomesTheChainsErrorAndDetachesIt) {
    Rx::Subject<int> subject;
    Recorder<int> recorder;
    // 1 passes, 2 makes the selector throw, and 3 finds nobody attached. The throw travels down
    // the chain as an error and does not come out of subject.OnNext, which would end the test
    // here.
    auto r = recorder.SubscribeTo(subject.Select([](const int& v) -> int {
        if (v == 2) {
            throw std::runtime_error("selector");
        }
        return v;
    }));
    subject.OnNext(1);
    subject.OnNext(2);
    subject.OnNext(3);
    EXPECT_EQ(recorder.values, std::vector<int>{1});
    EXPECT_EQ(recorder.ErrorMessage(), "selector");
    EXPECT_FALSE(subject.HasObservers());
}

// One row of the Take and Skip table, run against the values 1 to 4. The source is never
// completed, so a completion can only come from Take.
struct CountCase {
    const char* name;
    // Empty means that Take is not applied at all, which differs from 0, where the stream ends
    // without passing a value.
    std::optional<int> take;
    // Zero or a negative count drops nothing.
    int skip;
    std::vector<int> expected;
    int completions;
};

class TakeSkip : public ::testing::TestWithParam<CountCase> {};

TEST_P(TakeSkip, PassesTheRightValues) {
    const auto& c = GetParam();
    Rx::Subject<int> subject;
    Recorder<int> recorder;
    // Skip comes first, so Take counts only the values that survive it: skip 1 with take 2 gives 2
    // and 3, not just 2.
    auto stream = subject.Skip(c.skip);
    auto r = recorder.SubscribeTo(c.take ? stream.Take(*c.take) : stream);
    for (int v = 1; v <= 4; ++v) {
        subject.OnNext(v);
    }
    EXPECT_EQ(recorder.values, c.expected);
    EXPECT_EQ(recorder.completions, c.completions);
    EXPECT_EQ(subject.HasObservers(), c.completions == 0) << "an ended Take lets go of its source";
}

// The last argument names each case after its name field. gtest needs these names to be unique and
// free of spaces and punctuation such as dashes.
INSTANTIATE_TEST_SUITE_P(Operators, TakeSkip,
                         ::testing::Values(CountCase{"Take2", 2, 0, {1, 2}, 1},
                                           CountCase{"TakeMoreThanComes", 9, 0, {1, 2, 3, 4}, 0},
                                           CountCase{"TakeZero", 0, 0, {}, 1}, CountCase{"TakeNegative", -5, 0, {}, 1},
                                           CountCase{"Skip1", std::nullopt, 1, {2, 3, 4}, 0},
                                           CountCase{"SkipAll", std::nullopt, 10, {}, 0},
                                           CountCase{"SkipNegative", std::nullopt, -3, {1, 2, 3, 4}, 0},
                                           CountCase{"Skip1Take2", 2, 1, {2, 3}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Operators, TakeOneOfAPropertyEndsDuringSubscribe) {
    Rx::ReactiveProperty<int> property(4);
    Recorder<int> recorder;
    // The property replays 4 during the subscribe, so Take is used up before the handle has been
    // returned. It must still detach from the property, and the 5 set next reaches nobody.
    auto r = recorder.SubscribeTo(property.Take(1));
    property.SetValue(5);
    // Braces select the initializer-list constructor: one element of value 4, not four zeros.
    EXPECT_EQ(recorder.values, std::vector<int>{4});
    EXPECT_EQ(recorder.completions, 1);
    EXPECT_FALSE(property.HasObservers());
}

TEST(Operators, TakeDoesNotPassTwiceWhenItsHandlerRepublishes) {
    Rx::Subject<int> subject;
    std::vector<int> seen;
    // Take has to count the value as spent before handing it on. Otherwise the nested OnNext(2)
    // would get through, publish 3, and so on without end.
    auto r = subject.Take(1).Subscribe([&](const int& v) {
        seen.push_back(v);
        subject.OnNext(v + 1);
    });
    subject.OnNext(1);
    EXPECT_EQ(seen, std::vector<int>{1});
}

TEST(Operators, TakeWhileEndsAtTheFirstFailingValue) {
    Rx::Subject<int> subject;
    Recorder<int> recorder;
    auto r = recorder.SubscribeTo(subject.TakeWhile([](const int& v) { return v < 3; }));
    // The 3 ends the stream and is not itself passed. The last 1 satisfies the predicate again but
    // comes too late, which is where TakeWhile differs from Where.
    for (int v : {1, 2, 3, 1}) {
        subject.OnNext(v);
    }
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(recorder.completions, 1);
}

TEST(Operators, FirstPassesOneValueThenEnds) {
    Rx::Subject<int> subject;
    Recorder<int> any;
    Recorder<int> even;
    auto a = any.SubscribeTo(subject.First());
    // With a predicate, First waits for a match: 1 and 3 are passed over, 4 is delivered, and 6
    // arrives after the end.
    auto e = even.SubscribeTo(subject.First([](const int& v) { return v % 2 == 0; }));
    for (int v : {1, 3, 4, 6}) {
        subject.OnNext(v);
    }
    EXPECT_EQ(any.values, std::vector<int>{1});
    EXPECT_EQ(even.values, std::vector<int>{4});
    EXPECT_EQ(any.completions + even.completions, 2);
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Operators, FirstOfAStreamThatEndsEmptyFails) {
    Rx::Subject<int> subject;
    Recorder<int> recorder;
    auto r = recorder.SubscribeTo(subject.First());
    // First promises a value, so a source that completes without one yields an error in place of a
    // completion.
    subject.OnCompleted();
    EXPECT_EQ(recorder.completions, 0);
    // Must be an ASSERT: rethrowing a null exception_ptr is undefined behaviour, so the test has
    // to stop here if no error came.
    ASSERT_TRUE(recorder.error);
    EXPECT_THROW(std::rethrow_exception(recorder.error), Engine::InvalidOperationException);
}

TEST(Operators, FirstWhoseHandlerThrowsReachesTheErrorHandler) {
    Rx::Subject<int> subject;
    std::exception_ptr error;
    // The handler throws on the only value First will ever pass. The exception must still arrive
    // at this subscription's own error handler and not be lost because the stream is ending.
    auto r = subject.First().Subscribe([](const int&) { throw std::runtime_error("first handler"); },
                                       [&](std::exception_ptr e) { error = e; });
    subject.OnNext(1);
    EXPECT_TRUE(error);
}

TEST(Operators, TakeUntilEndsWhenTheOtherStreamFires) {
    Rx::Subject<int> source;
    Rx::Subject<Rx::Unit> stop;
    Recorder<int> recorder;
    auto r = recorder.SubscribeTo(source.TakeUntil(stop));
    source.OnNext(1);
    // Firing completes the result and detaches it from both streams, so the 2 that follows is not
    // heard.
    stop.OnNext();
    source.OnNext(2);
    EXPECT_EQ(recorder.values, std::vector<int>{1});
    EXPECT_EQ(recorder.completions, 1);
    EXPECT_FALSE(source.HasObservers());
    EXPECT_FALSE(stop.HasObservers());
}

TEST(Operators, TakeUntilWhoseOtherFiresFirstNeverSubscribesTheSource) {
    Rx::Subject<int> source;
    Rx::ReactiveProperty<bool> closed(true);
    Recorder<int> recorder;
    // The property replays its value on subscribe, so the stop signal arrives before SubscribeTo
    // returns.
    auto r = recorder.SubscribeTo(source.TakeUntil(closed));
    source.OnNext(1);
    EXPECT_TRUE(recorder.values.empty());
    EXPECT_EQ(recorder.completions, 1);
    EXPECT_FALSE(source.HasObservers());
    EXPECT_FALSE(closed.HasObservers());
}

TEST(Operators, TakeUntilIgnoresTheOtherEndingWithoutAValue) {
    Rx::Subject<int> source;
    Rx::Subject<int> other;
    Recorder<int> recorder;
    auto r = recorder.SubscribeTo(source.TakeUntil(other));
    // Only a value counts as the signal. The other stream merely completing leaves the source
    // running.
    other.OnCompleted();
    source.OnNext(1);
    EXPECT_EQ(recorder.values, std::vector<int>{1});
    EXPECT_EQ(recorder.completions, 0);
}

TEST(Operators, MergeInterleavesAndEndsWhenAllHaveEnded) {
    Rx::Subject<int> a;
    Rx::Subject<int> b;
    Recorder<int> recorder;
    auto r = recorder.SubscribeTo(a.Merge(b));
    a.OnNext(1);
    b.OnNext(2);
    a.OnCompleted();
    b.OnNext(3);
    // Checked before b ends: one finished source must not complete the merge while another is
    // live.
    EXPECT_EQ(recorder.completions, 0);
    b.OnCompleted();
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(recorder.completions, 1);
}

TEST(Operators, MergeFailsOnTheFirstErrorAndLetsGoOfTheRest) {
    Rx::Subject<int> a;
    Rx::Subject<int> b;
    Rx::Subject<int> c;
    Recorder<int> recorder;
    auto r = recorder.SubscribeTo(Rx::Observable<>::Merge(a, b, c.AsObservable()));
    // One failure ends the whole merge. The 1 published on a afterwards goes nowhere, and both a
    // and c are released although neither has ended.
    b.OnError(Failure("b failed"));
    a.OnNext(1);
    EXPECT_EQ(recorder.ErrorMessage(), "b failed");
    EXPECT_TRUE(recorder.values.empty());
    EXPECT_FALSE(a.HasObservers());
    EXPECT_FALSE(c.HasObservers());
}

TEST(Operators, MergeOfNothingOrOfEndedStreamsEndsAtOnce) {
    Recorder<int> none;
    // With no sources there is no ending to wait for, so the merge has to complete by itself.
    auto n = none.SubscribeTo(Rx::Observable<>::Merge(std::vector<Rx::Observable<int>>{}));
    Recorder<int> ended;
    // Both sources finish during their own subscribe. The merge must still pass the 1 and complete
    // exactly once.
    auto e = ended.SubscribeTo(Rx::Observable<>::Merge(Rx::Observable<>::Return(1), Rx::Observable<>::Empty<int>()));
    EXPECT_EQ(none.completions, 1);
    EXPECT_EQ(ended.values, std::vector<int>{1});
    EXPECT_EQ(ended.completions, 1);
}

TEST(Operators, DistinctUntilChangedPassesTheFirstValueAndEachChange) {
    Rx::Subject<int> subject;
    Recorder<int> recorder;
    auto r = recorder.SubscribeTo(subject.DistinctUntilChanged());
    // The leading 0 equals a default int, so it passes only if "no value yet" is told apart from a
    // stored 0. The later 0 passes too, because each value is compared with the previous one, not
    // with all seen before.
    for (int v : {0, 0, 1, 1, 0, 2}) {
        subject.OnNext(v);
    }
    EXPECT_EQ(recorder.values, (std::vector<int>{0, 1, 0, 2}));
}

TEST(Operators, Factories) {
    Recorder<int> ret;
    auto a = ret.SubscribeTo(Rx::Observable<>::Return(3));
    Recorder<int> empty;
    // Empty, Never and Throw have no argument to deduce the value type from, so it is spelled out;
    // Return takes it from the 3.
    auto b = empty.SubscribeTo(Rx::Observable<>::Empty<int>());
    Recorder<int> never;
    auto c = never.SubscribeTo(Rx::Observable<>::Never<int>());
    Recorder<int> thrown;
    auto d = thrown.SubscribeTo(Rx::Observable<>::Throw<int>(Failure("thrown")));
    EXPECT_EQ(ret.values, std::vector<int>{3});
    EXPECT_EQ(ret.completions, 1);
    EXPECT_EQ(empty.completions, 1);
    EXPECT_TRUE(never.values.empty());
    EXPECT_EQ(never.completions, 0);
    EXPECT_EQ(thrown.ErrorMessage(), "thrown");
}

TEST(Operators, CreatedStreamIsGuardedAgainstThrowsAndLateCalls) {
    TestSupport::LogCapture logs;
    Rx::Observer<int> captured;
    int undone = 0;
    auto stream = Rx::Observable<>::Create<int>([&](const Rx::Observer<int>& observer) {
        // Copied out so the test can go on calling the observer after Subscribe has returned, as a
        // careless source might.
        captured = observer;
        return Rx::Disposable([&] { ++undone; });
    });
    std::vector<int> seen;
    auto r = stream.Subscribe([&](const int& v) {
        seen.push_back(v);
        throw std::runtime_error("created");
    });
    // The handler's exception must not reach the code that publishes. With no error handler given,
    // it ends up in the log.
    EXPECT_NO_THROW(captured.OnNext(1));
    // A late call: the chain has already failed, so this is dropped and seen stays at one value.
    EXPECT_NO_THROW(captured.OnNext(2));
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(undone, 1) << "the hand-written subscription is undone when its chain fails";
    EXPECT_TRUE(logs.Contains(Engine::LogType::Exception, "created"));
}

TEST(Operators, SubscribeWithoutHandlersRunsTheChainAndLogsItsError) {
    TestSupport::LogCapture logs;
    Rx::Subject<int> subject;
    int seen = 0;
    // Do still runs although nothing listens at the end, and an error with no handler is logged,
    // not thrown at the publisher.
    auto r = subject.Do([&](const int&) { ++seen; }).Subscribe();
    subject.OnNext(1);
    subject.OnError(Failure("nobody listens"));
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Exception, "nobody listens"));
}

TEST(Operators, SubscribingToANullStreamThrows) {
    Rx::Observable<int> none;
    EXPECT_FALSE(none);
    // There is no chain to carry an error yet, so the failure is thrown straight at the caller.
    EXPECT_THROW((void)none.Subscribe([](const int&) {}), Engine::NullReferenceException);
}

} // namespace
