/*
 * Checks how a Subject hands values, errors and the end to its observers, above all when handlers
 * change the subject while a pass is running. The usual path is to subscribe handlers or a
 * Recorder, publish with OnNext, OnCompleted or OnError, then compare what was heard with the
 * expected order. Values are published by direct calls with no waiting, so the shared logs and
 * counters can be read as soon as OnNext returns. Handlers capture those locals by reference or
 * pointer, so the locals have to live for as long as values are published. LogCapture is set up
 * before the handlers throw in the tests that look at the log.
 */
#include "engine/rx/Subject.h"

#include "tests/engine/rx/Recorder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using RxTest::Recorder;

namespace {

TEST(Subject, DeliversToObserversInSubscriptionOrder) {
    Rx::Subject<int> subject;
    std::vector<std::string> log;
    auto a = subject.Subscribe([&](const int& v) { log.push_back("a" + std::to_string(v)); });
    auto b = subject.Subscribe([&](const int& v) { log.push_back("b" + std::to_string(v)); });
    auto c = subject.Subscribe([&](const int& v) { log.push_back("c" + std::to_string(v)); });
    subject.OnNext(1);
    // Taking out the middle observer shows that the gap closes without changing the order: value 2
    // goes to a and then straight to c.
    b.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

TEST(Subject, ObserverAddedDuringDeliveryFirstHearsTheNextValue) {
    Rx::Subject<int> subject;
    Recorder<int> late;
    Rx::Disposable lateSubscription;
    // The guard makes the handler subscribe `late` once. At value 2 the subscription is already
    // active, so it is left alone and `late` holds a single 2 rather than being attached afresh.
    auto first = subject.Subscribe([&](const int&) {
        if (!lateSubscription.IsActive()) {
            lateSubscription = late.SubscribeTo(subject);
        }
    });
    subject.OnNext(1);
    subject.OnNext(2);
    // The pass for value 1 was under way when `late` joined, so 1 is absent; a pass covers only
    // the observers present when it began.
    EXPECT_EQ(late.values, std::vector<int>{2});
}

TEST(Subject, ObserverDisposedDuringDeliveryHearsNothingMore) {
    Rx::Subject<int> subject;
    std::vector<std::string> log;
    // Both handles are declared ahead of the handlers because the first lambda captures them by
    // reference. They are assigned when Subscribe returns, which is before the first OnNext runs
    // the lambda.
    Rx::Disposable self;
    Rx::Disposable other;
    self = subject.Subscribe([&](const int& v) {
        log.push_back("self" + std::to_string(v));
        self.Dispose();
        other.Dispose();
    });
    auto middle = subject.Subscribe([&](const int& v) { log.push_back("middle" + std::to_string(v)); });
    other = subject.Subscribe([&](const int& v) { log.push_back("other" + std::to_string(v)); });
    subject.OnNext(1);
    subject.OnNext(2);
    // `other` was later in the same pass and still heard nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"self1", "middle1", "middle2"}));
    // `middle` is the one observer left, so two disposals in the course of a pass must not empty
    // the list.
    EXPECT_TRUE(subject.HasObservers());
}

TEST(Subject, PublishingInsideAHandlerDeliversTheNestedValueFirst) {
    Rx::Subject<int> subject;
    std::vector<std::string> log;
    auto a = subject.Subscribe([&](const int& v) {
        log.push_back("a" + std::to_string(v));
        // The test on v stops the recursion: the nested pass calls this handler with 2, which
        // publishes nothing further.
        if (v == 1) {
            subject.OnNext(2);
        }
    });
    auto b = subject.Subscribe([&](const int& v) { log.push_back("b" + std::to_string(v)); });
    subject.OnNext(1);
    // Nested delivery runs to its end inside the outer one. a hears 1 and publishes 2, a and b
    // hear 2, and only then does the outer pass reach b with 1, so b sees the values in the order
    // 2, 1.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
}

TEST(Subject, CompletingInsideAHandlerEndsThePassForEveryone) {
    Rx::Subject<int> subject;
    Recorder<int> before;
    Recorder<int> after;
    auto b = before.SubscribeTo(subject);
    // Its place between the two recorders matters: `before` has already heard 1 when the subject
    // ends, while `after` is still waiting for its turn in the pass.
    auto completer = subject.Subscribe([&](const int&) { subject.OnCompleted(); });
    auto a = after.SubscribeTo(subject);
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(before.values, std::vector<int>{1});
    EXPECT_TRUE(after.values.empty()) << "no value after the end, even in the same pass";
    EXPECT_EQ(before.completions, 1);
    EXPECT_EQ(after.completions, 1);
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, EndIsKeptAndToldToLateSubscribers) {
    Rx::Subject<int> subject;
    Recorder<int> early;
    auto e = early.SubscribeTo(subject);
    subject.OnCompleted();
    // The first end wins. The value, the error and the second completion that follow change
    // nothing, so `early` keeps one completion and no error.
    subject.OnNext(1);
    subject.OnError(std::make_exception_ptr(std::runtime_error("late")));
    subject.OnCompleted();

    Recorder<int> late;
    auto l = late.SubscribeTo(subject);
    EXPECT_TRUE(early.values.empty());
    EXPECT_EQ(early.completions, 1);
    EXPECT_FALSE(early.error);
    EXPECT_EQ(late.completions, 1);
    // A subscription made after the end is told of it at once and has nothing left to detach from,
    // so its handle is inactive from the start.
    EXPECT_FALSE(l.IsActive());
    EXPECT_TRUE(subject.IsCompleted());
}

TEST(Subject, ErrorIsKeptAndToldToLateSubscribers) {
    Rx::Subject<int> subject;
    Recorder<int> early;
    auto e = early.SubscribeTo(subject);
    subject.OnError(std::make_exception_ptr(std::runtime_error("broken")));
    subject.OnNext(1);
    subject.OnCompleted();

    Recorder<int> late;
    auto l = late.SubscribeTo(subject);
    EXPECT_EQ(early.ErrorMessage(), "broken");
    EXPECT_EQ(late.ErrorMessage(), "broken");
    // The sum is zero only if neither recorder was told of a completion, so the OnCompleted after
    // the error did not replace it.
    EXPECT_EQ(early.completions + late.completions, 0);
    EXPECT_TRUE(early.values.empty());
}

TEST(Subject, ThrowingHandlerIsDetachedAndToldTheErrorWhileOthersGetTheValue) {
    TestSupport::LogCapture logs;
    Rx::Subject<int> subject;
    int thrower = 0;
    std::string handled;
    auto t = subject.Subscribe(
        [&](const int&) {
            ++thrower;
            throw std::runtime_error("handler failed");
        },
        [&](std::exception_ptr e) {
            // An exception_ptr cannot be read directly; rethrowing it is how the message is
            // reached.
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                handled = ex.what();
            }
        });
    Recorder<int> other;
    auto o = other.SubscribeTo(subject);
    // The publisher must not see a handler's exception, or one bad observer would cut the pass
    // short for those after it.
    EXPECT_NO_THROW(subject.OnNext(1));
    EXPECT_NO_THROW(subject.OnNext(2));
    EXPECT_EQ(thrower, 1);
    EXPECT_EQ(handled, "handler failed");
    EXPECT_EQ(other.values, (std::vector<int>{1, 2}));
    // An error that its own observer takes is not logged as well.
    EXPECT_EQ(logs.Count(Engine::LogType::Exception), 0u);
}

// Whichever places throw, in lists of odd and even length, those observers
// alone are detached and told their errors, and every observer hears each
// value it is due once, in subscription order.
TEST(Subject, ObserversThrowingAtAnyPlacesAreDetachedAloneWhileTheRestHearInOrder) {
    for (int count = 1; count <= 5; ++count) {
        // Each bit of `throwers` marks one observer, so the loop covers every subset. With count 3
        // and throwers 5 (binary 101), observers 0 and 2 throw at value 1: heard is (0,1), (1,1),
        // (2,1), (1,2) and errors is 0, 2.
        for (unsigned throwers = 0; throwers < (1u << count); ++throwers) {
            Rx::Subject<int> subject;
            std::vector<std::pair<int, int>> heard; // (observer, value)
            std::vector<int> errors;
            std::vector<Rx::Disposable> subscriptions;
            for (int i = 0; i < count; ++i) {
                // `i` is captured by value because the handlers run after this loop has ended, and
                // each needs its own number.
                subscriptions.push_back(subject.Subscribe(
                    [&, i](const int& value) {
                        heard.emplace_back(i, value);
                        if ((throwers >> i) & 1u) throw std::runtime_error("thrown");
                    },
                    [&, i](std::exception_ptr) { errors.push_back(i); }));
            }
            subject.OnNext(1);
            subject.OnNext(2);
            std::vector<std::pair<int, int>> expectedHeard;
            std::vector<int> expectedErrors;
            // Everyone hears value 1, throwers included, since a handler records the value before
            // it throws. Value 2 is due only to those whose bit is clear.
            for (int i = 0; i < count; ++i) expectedHeard.emplace_back(i, 1);
            for (int i = 0; i < count; ++i) {
                if ((throwers >> i) & 1u) {
                    expectedErrors.push_back(i);
                } else {
                    expectedHeard.emplace_back(i, 2);
                }
            }
            EXPECT_EQ(heard, expectedHeard) << count << " observers, throwers " << throwers;
            EXPECT_EQ(errors, expectedErrors) << count << " observers, throwers " << throwers;
        }
    }
}

TEST(Subject, ThrowingHandlerWithoutErrorHandlerIsLoggedAndDetached) {
    TestSupport::LogCapture logs;
    Rx::Subject<int> subject;
    int calls = 0;
    auto t = subject.Subscribe([&](const int&) {
        ++calls;
        throw std::runtime_error("no one handles this");
    });
    // An int is not a std::exception, so it has no message to log, yet it must be caught and its
    // observer detached like any other.
    auto u = subject.Subscribe([&](const int&) { throw 42; });
    Recorder<int> other;
    auto o = other.SubscribeTo(subject);
    EXPECT_NO_THROW(subject.OnNext(1));
    EXPECT_NO_THROW(subject.OnNext(2));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other.values, (std::vector<int>{1, 2}));
    EXPECT_TRUE(logs.Contains(Engine::LogType::Exception, "no one handles this"));
    // Two entries for two published values: each thrower is logged once at value 1 and is gone by
    // value 2.
    EXPECT_EQ(logs.Count(Engine::LogType::Exception), 2u) << "a non-standard exception is logged too";
}

TEST(Subject, ThrowingErrorOrCompletionHandlerIsLoggedNotPropagated) {
    TestSupport::LogCapture logs;
    Rx::Subject<int> subject;
    auto a =
        subject.Subscribe([](const int&) {}, [](std::exception_ptr) { throw std::runtime_error("in error handler"); });
    auto b = subject.Subscribe([](const int&) {}, [] { throw std::runtime_error("in completion handler"); });
    // A second subject is needed because a subject ends only once, so completion and error cannot
    // both be delivered through the first.
    Rx::Subject<int> other;
    auto c =
        other.Subscribe([](const int&) {}, [](std::exception_ptr) { throw std::runtime_error("in error handler"); });
    EXPECT_NO_THROW(subject.OnCompleted());
    EXPECT_NO_THROW(other.OnError(std::make_exception_ptr(std::runtime_error("x"))));
    EXPECT_TRUE(logs.Contains(Engine::LogType::Exception, "in completion handler"));
    EXPECT_TRUE(logs.Contains(Engine::LogType::Exception, "in error handler"));
}

TEST(Subject, HandlesOutliveTheSubjectHarmlessly) {
    Rx::Disposable subscription;
    {
        Rx::Subject<int> subject;
        subscription = subject.Subscribe([](const int&) {});
    }
    EXPECT_NO_FATAL_FAILURE(subscription.Dispose());
}

TEST(Subject, HandlerMayDropTheLastHandleDuringDelivery) {
    std::optional<Rx::Subject<int>> holder(std::in_place);
    Recorder<int> after;
    // Resetting the optional destroys the Subject while its own OnNext is still on the stack. The
    // pass has to keep alive what it still uses, or reaching `after` would read freed memory.
    auto drop = holder->Subscribe([&](const int&) { holder.reset(); });
    auto a = after.SubscribeTo(*holder);
    holder->OnNext(7);
    EXPECT_EQ(after.values, std::vector<int>{7});
}

TEST(Subject, CopiesShareOneSubjectAndAsObserverForwards) {
    Rx::Subject<int> subject;
    Rx::Subject<int> copy = subject;
    Recorder<int> listener;
    auto l = listener.SubscribeTo(subject.AsObservable());
    copy.OnNext(1);

    Rx::Subject<int> upstream;
    // The observer made from `subject` passes on the completion as well as the values, so the end
    // of `upstream` also ends `subject`.
    auto forward = upstream.Subscribe(subject.AsObserver());
    upstream.OnNext(2);
    upstream.OnCompleted();
    EXPECT_EQ(listener.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(listener.completions, 1);
}

TEST(Subject, UnitSignalsAndDispose) {
    Rx::Subject<Rx::Unit> signal;
    int count = 0;
    auto s = signal.Subscribe([&] { ++count; });
    signal.OnNext();
    signal.Dispose();
    signal.OnNext();
    Recorder<Rx::Unit> late;
    auto l = late.SubscribeTo(signal);
    signal.OnNext();
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(late.values.empty());
    // This differs from a completed subject, which tells late subscribers of its end.
    EXPECT_EQ(late.completions, 0) << "dispose tells nobody anything";
    EXPECT_FALSE(signal.HasObservers());
}

// Handlers of every kind side by side: ones of a word that a list may keep a
// copy of (a pointer capture, none, a null pointer), a mutable one of a word
// whose state must live on from one value to the next, a large one and one
// made of functions.
TEST(Subject, SmallAndLargeHandlersHearEveryValueInOrderAndKeepTheirState) {
    Rx::Subject<int> subject;
    std::vector<std::string> log;
    std::vector<std::string>* const sink = &log;
    const std::string name = "large";
    int* const none = nullptr;
    // Three marks for two values: the last stays 0 unless the handler is called once too often.
    std::array<int, 3> marks{};
    auto small = subject.Subscribe([sink](const int& v) { sink->push_back("small" + std::to_string(v)); });
    // Moves on to the next mark at each value.
    auto moving = subject.Subscribe([mark = marks.data()](const int& v) mutable { *mark++ = v; });
    auto empty = subject.Subscribe([](const int&) {});
    auto null = subject.Subscribe([none](const int&) { EXPECT_EQ(none, nullptr); });
    auto large = subject.Subscribe([sink, name](const int& v) { sink->push_back(name + std::to_string(v)); });
    auto functions = subject.Subscribe(
        Rx::Observer<int>([sink](const int& v) { sink->push_back("functions" + std::to_string(v)); }));
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"small1", "large1", "functions1", "small2", "large2", "functions2"}));
    // If each call ran on a fresh copy of the handler, both values would land on the first mark
    // and give 2, 0, 0.
    EXPECT_EQ(marks, (std::array<int, 3>{1, 2, 0}));
}

// A receiver whose observer part is not its first base.
struct Named {
    virtual ~Named() = default;
    std::string name = "receiver";
};
// Named comes first and has data and a virtual destructor of its own, so the IObserver part lies
// at an offset inside the object. A call that confused the two addresses would read the wrong
// `name` or `m_log`.
class SecondBaseReceiver final : public Named, public Rx::IObserver<int> {
public:
    explicit SecondBaseReceiver(std::vector<std::string>& log) : m_log(&log) {}
    int errors = 0;
    void OnNext(const int& v) override {
        // The value is recorded before the throw, which is why "receiver2" appears in the log
        // although that call fails.
        m_log->push_back(name + std::to_string(v));
        if (v == 2) throw std::runtime_error("two");
    }
    void OnError(std::exception_ptr) override { ++errors; }
    void OnCompleted() override {}

private:
    std::vector<std::string>* m_log;
};

// A receiver that is not run in place is called as itself, wherever its
// observer part sits in it; once it throws it is detached and told its
// error, and the handlers on both sides of it go on hearing every value.
TEST(Subject, AReceiverCalledAsItselfThrowsAndIsDetachedBetweenOthers) {
    Rx::Subject<int> subject;
    std::vector<std::string> log;
    std::vector<std::string>* const sink = &log;
    auto before = subject.Subscribe([sink](const int& v) { sink->push_back("before" + std::to_string(v)); });
    // The test keeps its own shared pointer so that `errors` can still be read after the receiver
    // has been detached.
    auto receiver = std::make_shared<SecondBaseReceiver>(log);
    auto middle = subject.Subscribe(Rx::Observer<int>(receiver));
    const std::string name = "after";
    auto after = subject.Subscribe([sink, name](const int& v) { sink->push_back(name + std::to_string(v)); });
    for (int v : {1, 2, 3}) {
        subject.OnNext(v);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"before1", "receiver1", "after1", "before2", "receiver2", "after2",
                                             "before3", "after3"}));
    EXPECT_EQ(receiver->errors, 1);
}

// A small handler that makes the list grow while it runs (so that the place
// it was called from moves) still reads what it captured.
TEST(Subject, SmallHandlerSurvivesTheListGrowingUnderIt) {
    Rx::Subject<int> subject;
    struct Counts {
        int heard = 0;
        int late = 0;
    } counts;
    Counts* const shared = &counts;
    std::vector<Rx::Disposable> more;
    std::vector<Rx::Disposable>* const added = &more;
    Rx::Subject<int>* const source = &subject;
    auto grow = subject.Subscribe([shared, added, source](const int&) {
        // Subscribes on the first value only, while `more` is empty, so the list stays at 65
        // observers.
        if (added->empty()) {
            for (int i = 0; i < 64; ++i) {
                added->push_back(source->Subscribe([shared](const int&) { ++shared->late; }));
            }
        }
        // Coming after the 64 subscriptions, this line uses a capture once the list has grown,
        // which is the access under test.
        ++shared->heard;
    });
    subject.OnNext(1);
    EXPECT_EQ(counts.heard, 1);
    EXPECT_EQ(counts.late, 0) << "the ones added first hear the next value";
    subject.OnNext(2);
    EXPECT_EQ(counts.heard, 2);
    // Each of the 64 added handlers hears value 2 once and none heard value 1.
    EXPECT_EQ(counts.late, 64);
}

} // namespace
