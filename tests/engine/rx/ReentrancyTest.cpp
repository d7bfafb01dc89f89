// Subscribing, disposing and publishing from inside a delivery, and when what
// an observer holds is let go of.

#include "engine/rx/FrameTimeline.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

#include "tests/engine/rx/Recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using RxTest::Recorder;

namespace {

using Log = std::vector<std::string>;

// Subscribes a handler that logs name + value and then runs `then`.
template <class F>
Rx::Disposable Logging(const Rx::Subject<int>& subject, Log& log, std::string name, F then) {
    return subject.Subscribe([&log, name, then](const int& v) {
        log.push_back(name + std::to_string(v));
        then(v);
    });
}
Rx::Disposable Logging(const Rx::Subject<int>& subject, Log& log, std::string name) {
    return Logging(subject, log, std::move(name), [](int) {});
}

// Runs its action when it is let go of.
struct OnRelease {
    std::function<void()> action;
    ~OnRelease() { action(); }
};

TEST(Reentrancy, AddAndRemoveInOneDeliveryAndAgainInANestedOne) {
    Rx::Subject<int> subject;
    Log log;
    Rx::Disposable b, c, x, y;
    auto a = Logging(subject, log, "a", [&](int v) {
        if (v != 1) {
            return;
        }
        x = Logging(subject, log, "x");
        c.Dispose();
        subject.OnNext(2); // nested: reaches x, which the outer pass never will
        y = Logging(subject, log, "y");
        b.Dispose(); // heard 2 in the nested pass, hears no more of 1
    });
    b = Logging(subject, log, "b");
    c = Logging(subject, log, "c");
    auto d = Logging(subject, log, "d");
    subject.OnNext(1);
    subject.OnNext(3);
    EXPECT_EQ(log, (Log{"a1", "a2", "b2", "d2", "x2", "d1", "a3", "d3", "x3", "y3"}));
}

TEST(Reentrancy, DisposingSelfAndTheNextKeepsTheRunningHandlerAliveUntilThePassEnds) {
    Rx::Subject<int> subject;
    Log log;
    auto held = std::make_shared<std::string>("held");
    std::weak_ptr<std::string> watch = held;
    Rx::Disposable self, next;
    self = subject.Subscribe([&, held](const int& v) {
        self.Dispose();
        next.Dispose();
        // Still ours to read: the handler is running.
        log.push_back(*held + std::to_string(v));
        EXPECT_FALSE(watch.expired());
    });
    held.reset();
    next = Logging(subject, log, "next");
    auto last = Logging(subject, log, "last");
    subject.OnNext(1);
    EXPECT_TRUE(watch.expired()) << "let go of once the pass is over";
    subject.OnNext(2);
    EXPECT_EQ(log, (Log{"held1", "last1", "last2"}));
}

TEST(Reentrancy, NestedPassesSkipWhatAnInnerOneDisposedAndSweepOnlyAtTheOutermostEnd) {
    Rx::Subject<int> subject;
    Log log;
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    Rx::Disposable victim;
    auto a = Logging(subject, log, "a", [&](int v) {
        if (v < 3) {
            subject.OnNext(v + 1);
        }
        if (v == 3) {
            victim.Dispose();
        }
        if (v == 1) {
            EXPECT_FALSE(watch.expired()) << "still inside the outer passes";
        }
    });
    victim = subject.Subscribe([&log, held](const int& v) { log.push_back("v" + std::to_string(v)); });
    held.reset();
    subject.OnNext(1);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(log, (Log{"a1", "a2", "a3"}));
    EXPECT_TRUE(subject.HasObservers());
}

TEST(Reentrancy, CompletingInANestedPassTellsEachAttachedObserverOnce) {
    Rx::Subject<int> subject;
    Recorder<int> first, second, late;
    Rx::Disposable l;
    auto f = first.SubscribeTo(subject);
    auto trigger = subject.Subscribe([&](const int& v) {
        if (v == 1) {
            l = late.SubscribeTo(subject);
            subject.OnNext(2);
        } else {
            subject.OnCompleted();
        }
    });
    auto s = second.SubscribeTo(subject);
    subject.OnNext(1);
    EXPECT_EQ(first.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(second.values, std::vector<int>{}) << "the end came before the pass reached it";
    EXPECT_EQ(late.values, std::vector<int>{});
    EXPECT_EQ(first.completions + second.completions + late.completions, 3);
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Reentrancy, ObserversDisposedWhileTheEndIsToldAreStillToldIt) {
    Rx::Subject<int> subject;
    Recorder<int> later;
    Rx::Disposable laterHandle;
    auto first = subject.Subscribe([](const int&) {}, [&] { laterHandle.Dispose(); });
    laterHandle = later.SubscribeTo(subject);
    subject.OnCompleted();
    EXPECT_EQ(later.completions, 1);
}

// What an observer holds goes when the subject lets go of it, not when its
// handle is dropped: an observer holding its own handle would otherwise
// never be let go of.
TEST(Reentrancy, DetachedObserversAreLetGoOfWhileTheirHandlesLive) {
    struct Case {
        const char* name;
        void (*end)(Rx::Subject<int>&);
    };
    const Case cases[] = {
        {"Dispose", [](Rx::Subject<int>& s) { s.Dispose(); }},
        {"Completed", [](Rx::Subject<int>& s) { s.OnCompleted(); }},
        {"Error", [](Rx::Subject<int>& s) { s.OnError(std::make_exception_ptr(std::runtime_error("x"))); }},
        {"Destroyed", [](Rx::Subject<int>& s) { s = Rx::Subject<int>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rx::Subject<int> subject;
        auto held = std::make_shared<int>(0);
        std::weak_ptr<int> watch = held;
        Rx::Disposable handle = subject.Subscribe([held](const int&) {}, [held](std::exception_ptr) {});
        held.reset();
        c.end(subject);
        EXPECT_TRUE(watch.expired());
        EXPECT_TRUE(handle.IsActive());
        handle.Dispose();
    }
}

// Letting go of an observer may run anything: here its captures dispose a
// neighbour and subscribe anew on the same subject as they go.
TEST(Reentrancy, ReleasingAnObserverMayDisposeAndSubscribeOnTheSameSubject) {
    Rx::Subject<int> subject;
    Log log;
    Rx::Disposable neighbour, fresh, self;
    auto release = std::make_shared<OnRelease>();
    release->action = [&] {
        neighbour.Dispose();
        fresh = Logging(subject, log, "fresh");
    };
    self = subject.Subscribe([&, release](const int&) { self.Dispose(); });
    release.reset();
    neighbour = Logging(subject, log, "neighbour");
    auto keep = Logging(subject, log, "keep");
    subject.OnNext(1); // self goes at the end of this pass
    subject.OnNext(2);
    EXPECT_EQ(log, (Log{"neighbour1", "keep1", "keep2", "fresh2"}));
}

// What an observer lets go of at the end of a delivery may subscribe another
// and dispose it at once, behind the places that delivery's end closes: that
// one is let go of too, and the rest hear as before.
TEST(Reentrancy, AnObserverThatComesAndGoesWhileAnotherIsLetGoOfIsLetGoOfToo) {
    Rx::Subject<int> subject;
    Log log;
    Rx::Disposable self, passing;
    auto passingCapture = std::make_shared<int>(0);
    std::weak_ptr<int> passingWatch = passingCapture;
    auto release = std::make_shared<OnRelease>();
    release->action = [&] {
        passing = Logging(subject, log, "passing", [capture = std::move(passingCapture)](int) {});
        passing.Dispose();
    };
    auto first = Logging(subject, log, "first");
    self = subject.Subscribe([&, release](const int&) { self.Dispose(); });
    release.reset();
    auto keep = Logging(subject, log, "keep");
    auto last = Logging(subject, log, "last");
    subject.OnNext(1);
    EXPECT_TRUE(passingWatch.expired()) << "the passing observer was let go of";
    subject.OnNext(2);
    EXPECT_EQ(log, (Log{"first1", "keep1", "last1", "first2", "keep2", "last2"}));
    for (auto* handle : {&first, &last, &keep}) {
        handle->Dispose();
    }
    EXPECT_FALSE(subject.HasObservers());
}

// Observers leave from anywhere after others ahead of and behind them left,
// outside a delivery (their places close at once) and inside one (swept at
// its end), while later ones are added: each disposal takes exactly its own.
TEST(Reentrancy, ObserversLeaveFromAnyPlaceAfterTheirNeighboursLeft) {
    Rx::Subject<int> subject;
    Log log;
    std::vector<Rx::Disposable> handles;
    Log expected;
    std::vector<std::size_t> leaveInside;
    const auto dispose = [&](std::size_t index) {
        handles[index].Dispose();
        std::erase(expected, "o" + std::to_string(index) + "0");
    };
    auto trigger = subject.Subscribe([&](const int&) {
        for (std::size_t index : std::exchange(leaveInside, {})) {
            dispose(index);
        }
    });
    const auto add = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const std::string name = "o" + std::to_string(handles.size());
            handles.push_back(Logging(subject, log, name));
            expected.push_back(name + "0");
        }
    };
    const auto hearers = [&] {
        log.clear();
        subject.OnNext(0);
        return log;
    };
    add(12);
    for (std::size_t index : {0u, 1u, 5u}) {
        dispose(index);
    }
    EXPECT_EQ(hearers(), expected);
    leaveInside = {2, 11, 7};
    EXPECT_EQ(hearers(), expected) << "those that left during the delivery heard nothing of it";
    EXPECT_EQ(hearers(), expected);
    add(6);
    for (std::size_t index : {17u, 3u, 12u, 10u, 4u, 15u}) {
        dispose(index);
        EXPECT_EQ(hearers(), expected) << "after o" << index << " left";
    }
    leaveInside = {16, 6};
    EXPECT_EQ(hearers(), expected);
    for (std::size_t index : {14u, 8u, 9u, 13u}) {
        dispose(index);
    }
    trigger.Dispose();
    EXPECT_TRUE(hearers().empty());
    EXPECT_FALSE(subject.HasObservers());
}

// The observer may hold the last reference to its subject: disposing it then
// ends the subject too.
TEST(Reentrancy, DisposingTheObserverThatHoldsTheLastReferenceToItsSubject) {
    std::optional<Rx::Subject<int>> subject(std::in_place);
    Rx::Subject<int> kept = *subject;
    int heard = 0;
    Rx::Disposable handle = subject->Subscribe([kept, &heard](const int&) { ++heard; });
    auto other = subject->Subscribe([](const int&) {});
    kept = Rx::Subject<int>();
    subject->OnNext(1);
    subject.reset();
    EXPECT_NO_FATAL_FAILURE(handle.Dispose());
    EXPECT_NO_FATAL_FAILURE(other.Dispose());
    EXPECT_EQ(heard, 1);
}

// A null observer has nothing to call but is still a subscription: it counts
// until disposed, and the observers around it hear everything.
TEST(Reentrancy, ANullObserverStaysAttachedUntilDisposed) {
    Rx::Subject<int> subject;
    Recorder<int> before, after;
    auto b = before.SubscribeTo(subject);
    auto null = subject.Subscribe(Rx::Observer<int>());
    auto a = after.SubscribeTo(subject);
    b.Dispose();
    a.Dispose();
    EXPECT_TRUE(subject.HasObservers());
    auto again = after.SubscribeTo(subject);
    subject.OnNext(1);
    null.Dispose();
    subject.OnNext(2);
    again.Dispose();
    EXPECT_FALSE(subject.HasObservers());
    EXPECT_EQ(after.values, (std::vector<int>{1, 2}));
}

TEST(Reentrancy, ANullObserverOutlastsTheSweepOfNeighboursThatLeftDuringADelivery) {
    // A null observer's place has nothing to call, as a tombstone's has: the
    // sweep must still keep it, and its handle must still find it.
    Rx::Subject<int> subject;
    Log log;
    Rx::Disposable first;
    Rx::Disposable third;
    first = Logging(subject, log, "first", [&](int) {
        first.Dispose();
        third.Dispose();
    });
    auto null = subject.Subscribe(Rx::Observer<int>());
    third = Logging(subject, log, "third");
    auto last = Logging(subject, log, "last");
    subject.OnNext(1);
    subject.OnNext(2);
    last.Dispose();
    EXPECT_TRUE(subject.HasObservers());
    null.Dispose();
    EXPECT_FALSE(subject.HasObservers());
    EXPECT_EQ(log, (Log{"first1", "last1", "last2"}));
}

TEST(Reentrancy, ReactivePropertySetInsideItsOwnDeliveryAfterADisposal) {
    Rx::ReactiveProperty<int> property(0);
    Log log;
    Rx::Disposable second;
    auto first = property.Subscribe([&](const int& v) {
        log.push_back("a" + std::to_string(v));
        if (v == 1) {
            second.Dispose();
            property.SetValue(2);
        }
    });
    second = property.Subscribe([&](const int& v) { log.push_back("b" + std::to_string(v)); });
    property.SetValue(1);
    EXPECT_EQ(log, (Log{"a0", "b0", "a1", "a2"}));
}

TEST(Reentrancy, FrameCallbacksAddAndRemoveDuringAPump) {
    Rx::FrameTimeline timeline;
    Log log;
    Rx::Disposable self, next, added;
    auto first = timeline.Subscribe([&] {
        log.push_back("first" + std::to_string(timeline.FrameCount()));
        if (timeline.FrameCount() == 1) {
            added = timeline.Subscribe([&] { log.push_back("added" + std::to_string(timeline.FrameCount())); });
        }
    });
    self = timeline.Subscribe([&] {
        log.push_back("self" + std::to_string(timeline.FrameCount()));
        self.Dispose();
        next.Dispose();
    });
    next = timeline.Subscribe([&] { log.push_back("next" + std::to_string(timeline.FrameCount())); });
    timeline.Pump(0, 0);
    EXPECT_EQ(timeline.SubscriptionCount(), 2u);
    timeline.Pump(0, 0);
    EXPECT_EQ(log, (Log{"first1", "self1", "first2", "added2"}));
}

} // namespace
