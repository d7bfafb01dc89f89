/*
 * Exercises the handle that runs an undo action once, through Dispose or its destructor, and the
 * handles a Subject gives its subscribers. Shared counters show how often an action ran, and weak
 * pointers show when its captures were released. The last test moves on to how subscribed lambdas
 * keep their state and where their errors go.
 */
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// Undo actions small enough to be kept in the handle and too big for it, and
// a std::function: each runs once, after any number of moves, and what it
// captured goes with it.
TEST(Disposable, ActionsOfEverySizeRunOnceAndLetGoOfTheirCaptures) {
    struct Case {
        const char* name;
        std::function<Rx::Disposable(std::shared_ptr<int>)> make;
    };
    const Case cases[] = {
        {"Small", [](std::shared_ptr<int> c) { return Rx::Disposable([c] { ++*c; }); }},
        {"Large",
         [](std::shared_ptr<int> c) {
             std::array<long, 8> padding{};
             // The captured array makes the closure at least 32 bytes larger than the small one.
             // Its last element is zero, so the count still rises by exactly 1.
             return Rx::Disposable([c, padding] { *c += 1 + static_cast<int>(padding[7]); });
         }},
        {"StdFunction", [](std::shared_ptr<int> c) { return Rx::Disposable(std::function<void()>([c] { ++*c; })); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto count = std::make_shared<int>(0);
        std::weak_ptr<int> watch = count;
        Rx::Disposable first = c.make(count);
        Rx::Disposable second(std::move(first));
        Rx::Disposable third;
        third = std::move(second);
        EXPECT_FALSE(first.IsActive());
        EXPECT_FALSE(second.IsActive());
        ASSERT_TRUE(third.IsActive());
        third.Dispose();
        third.Dispose();
        EXPECT_EQ(*count, 1);
        // The test's own reference goes while `third` is still in scope, so the weak pointer
        // expires only if the spent handle has destroyed its closure.
        count.reset();
        EXPECT_TRUE(watch.expired());

        auto dropped = std::make_shared<int>(0);
        { Rx::Disposable unused = c.make(dropped); }
        EXPECT_EQ(*dropped, 1) << "a handle dropped undoes its action";
    }
    // An empty std::function gives an inactive handle instead of one that would throw when called.
    EXPECT_FALSE(Rx::Disposable(std::function<void()>()).IsActive());
}

TEST(Disposable, AnActionMayGiveItsOwnHandleANewOne) {
    int second = 0;
    Rx::Disposable handle;
    // The action assigns to the handle that is running it. The new action must survive the outer
    // Dispose unrun and wait for the next one.
    handle = Rx::Disposable([&] { handle = Rx::Disposable([&] { ++second; }); });
    handle.Dispose();
    EXPECT_TRUE(handle.IsActive());
    EXPECT_EQ(second, 0);
    handle.Dispose();
    EXPECT_EQ(second, 1);
}

TEST(Disposable, AThrowingActionIsSpentAndLetGoOf) {
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "small");
        auto held = std::make_shared<int>(0);
        std::weak_ptr<int> watch = held;
        std::array<long, 8> padding{};
        Rx::Disposable handle = large ? Rx::Disposable([held, padding] {
            static_cast<void>(padding);
            throw std::runtime_error("undo failed");
        })
                                      : Rx::Disposable([held] { throw std::runtime_error("undo failed"); });
        // From here only the closure holds the int, so expiry after the throw proves that the
        // closure was destroyed too.
        held.reset();
        EXPECT_THROW(handle.Dispose(), std::runtime_error);
        EXPECT_FALSE(handle.IsActive());
        EXPECT_TRUE(watch.expired());
    }
}

// Lambdas go to the observer as they are: a mutable one keeps its state, one
// without parameters hears every value as a signal, and an error that reaches
// either is logged.
TEST(Disposable, SubscribingALambdaKeepsItAsItIs) {
    TestSupport::LogCapture logs;
    Rx::Subject<int> subject;
    std::vector<int> seen;
    int signals = 0;
    // The call counter lives inside the stored lambda: value 1 on call 1 gives 11, value 2 on call
    // 2 gives 22. A copy made for each call would give 21 the second time.
    auto counting = subject.Subscribe([&seen, calls = 0](const int& v) mutable { seen.push_back(v * 10 + ++calls); });
    auto signal = subject.Subscribe([&signals] { ++signals; });
    auto failing = subject.Subscribe([](const int&) { throw std::runtime_error("handler failed"); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(seen, (std::vector<int>{11, 22}));
    EXPECT_EQ(signals, 2);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Exception, "handler failed"));
    EXPECT_EQ(logs.Count(Engine::LogType::Exception), 1u) << "detached after the first throw";
    // No subscriber passed an error handler, so the stream's error ends up in the log.
    subject.OnError(std::make_exception_ptr(std::runtime_error("stream failed")));
    EXPECT_TRUE(logs.Contains(Engine::LogType::Exception, "stream failed"));
}

} // namespace
