/*
 * Tests the life of a coroutine owned by a component: its first run inside StartCoroutine, one
 * resume a frame, the kinds of wait, nesting, errors, and the ways it can be stopped. Routines
 * write the frame number into the shared journal, so the expected lists fix both order and timing.
 * The frames counter, raised and lowered by Alive guards, shows whether the coroutine frames were
 * really destroyed and not merely left unresumed.
 */
#include "CoreTestSupport.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <array>
#include <cstddef>
#include <stdexcept>

using namespace Engine;
using CoreTest::Journal;
using ::testing::ElementsAre;

namespace {

// Counts the frames of routines that are still alive: a routine's locals are
// destroyed with its frame.
struct Alive {
    explicit Alive(int& count_) : count(count_) { ++count; }
    ~Alive() { --count; }
    int& count;
};

class Host : public Component {};

class Routines : public CoreTest::RuntimeTest {
public:
    Routines() : host(GameObject::Create("Host")->AddComponent<Host>()) {}

    // Notes "<tag> <frame>" after each wait.
    Routine Ticker(std::string tag, int steps) {
        // Being the first local, the guard counts the routine from the moment its body begins, and
        // goes down both when the body ends and when a suspended frame is destroyed.
        Alive alive(frames);
        for (int i = 0; i < steps; ++i) {
            journal.push_back(tag + " " + std::to_string(Time::FrameCount()));
            co_await NextFrame{};
        }
        journal.push_back(tag + " end " + std::to_string(Time::FrameCount()));
    }

    Handle<Host> host;
    int frames = 0;
};

TEST_F(Routines, StartRunsToTheFirstSuspensionThenResumesOncePerLaterFrame) {
    Step(); // frame 1
    auto handle = host->StartCoroutine(Ticker("t", 2));
    EXPECT_THAT(journal, ElementsAre("t 1")); // at once, inside StartCoroutine
    EXPECT_FALSE(handle.IsDone());
    // Two waits need only two later frames; the third step shows that a finished routine is not
    // resumed again.
    Steps(3);
    EXPECT_THAT(journal, ElementsAre("t 1", "t 2", "t end 3"));
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(frames, 0);
}

TEST_F(Routines, WaitsForScaledAndRealSeconds) {
    Time::SetTimeScale(0.5f);
    // Routine lambdas take what they use as parameters, which live in the
    // coroutine frame; captures would live in the closure.
    auto waits = [](Journal& out) -> Routine {
        co_await WaitForSeconds(1.0);
        out.push_back("scaled " + std::to_string(Time::FrameCount()));
    };
    auto real = [](Journal& out) -> Routine {
        co_await WaitForSecondsRealtime(1.0);
        out.push_back("real " + std::to_string(Time::FrameCount()));
    };
    host->StartCoroutine(waits(journal));
    host->StartCoroutine(real(journal));
    // The scaled wait needs 1.0 / 0.125 = 8 frames and the real one 1.0 / 0.25 = 4, so the routine
    // started second finishes first.
    Steps(8, 0.25); // 0.125 s of game time a frame
    EXPECT_THAT(journal, ElementsAre("real 4", "scaled 8"));
}

TEST_F(Routines, ZeroSecondWaitStillWaitsAFrameButASatisfiedConditionDoesNot) {
    bool flag = true;
    auto routine = [](Journal& journal, bool& flag) -> Routine {
        journal.push_back("a " + std::to_string(Time::FrameCount()));
        co_await WaitUntil([&] { return flag; });
        journal.push_back("b " + std::to_string(Time::FrameCount()));
        co_await WaitForSeconds(0);
        journal.push_back("c " + std::to_string(Time::FrameCount()));
        flag = false;
        co_await WaitWhile([&] { return !flag; });
        journal.push_back("d " + std::to_string(Time::FrameCount()));
    };
    Step();
    host->StartCoroutine(routine(journal, flag));
    // These are frames 2 and 3. The zero wait ends in frame 2, where the flag is cleared, and the
    // WaitWhile still holds in frame 3. Setting the flag then lets the routine go on in frame 4.
    Steps(2);
    flag = true; // WaitWhile is asked once a frame
    Steps(2);
    EXPECT_THAT(journal, ElementsAre("a 1", "b 1", "c 2", "d 4"));
}

TEST_F(Routines, NestedRoutineRunsToItsEndBeforeItsCallerGoesOn) {
    auto outer = [](Routines& test) -> Routine {
        test.journal.push_back("outer begins");
        // Neither end of a nested routine costs a frame: its first step runs in the frame of the
        // await, and its caller goes on in the frame in which it ends, here frame 3.
        co_await test.Ticker("inner", 2);
        test.journal.push_back("outer goes on " + std::to_string(Time::FrameCount()));
        co_await NextFrame{};
        test.journal.push_back("outer ends " + std::to_string(Time::FrameCount()));
    };
    Step();
    host->StartCoroutine(outer(*this));
    Steps(4);
    EXPECT_THAT(journal,
                ElementsAre("outer begins", "inner 1", "inner 2", "inner end 3", "outer goes on 3", "outer ends 4"));
    EXPECT_EQ(frames, 0);
}

TEST_F(Routines, ExceptionsPassToTheAwaitingRoutineAndAreLoggedAtTheTop) {
    TestSupport::LogCapture log;
    auto failing = [](int frames) -> Routine {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
        }
        throw std::runtime_error("broken step");
    };
    // The failing routine's lambda is taken by value, so a copy lives in this coroutine's frame
    // for as long as it may be needed.
    auto catching = [](Journal& journal, auto failing) -> Routine {
        try {
            co_await failing(1);
        } catch (const std::runtime_error& error) {
            journal.push_back(std::string("caught ") + error.what());
        }
    };
    auto uncaught = [](Journal& journal, auto failing) -> Routine {
        co_await failing(2);
        journal.push_back("never");
    };
    host->StartCoroutine(catching(journal, failing));
    auto top = host->StartCoroutine(uncaught(journal, failing));
    Steps(3);
    EXPECT_THAT(journal, ElementsAre("caught broken step"));
    EXPECT_TRUE(top.IsDone());
    // The caught error leaves no log entry, and the uncaught one leaves a single entry although it
    // passed through two routines.
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "broken step"));
}

TEST_F(Routines, StopWithTheirOwner) {
    struct Case {
        const char* how;
        std::function<void(Handle<Host>)> stop;
        bool stops;
    };
    const std::vector<Case> cases = {
        {"destroying the object", [](Handle<Host> h) { Object::Destroy(h->gameObject()); }, true},
        {"destroying the component", [](Handle<Host> h) { Object::Destroy(h); }, true},
        {"deactivating the object", [](Handle<Host> h) { h->gameObject()->SetActive(false); }, true},
        {"deactivating the parent", [](Handle<Host> h) { h->transform()->parent()->gameObject()->SetActive(false); },
         true},
        {"StopAllCoroutines", [](Handle<Host> h) { h->StopAllCoroutines(); }, true},
        {"disabling only the component", [](Handle<Host> h) { h->SetEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        auto parent = GameObject::Create("Parent");
        // The owner sits below a parent so that one case can deactivate it from above, and so that
        // destroying the parent cleans up after every case.
        auto owner = GameObject::Create("Owner", parent->transform())->AddComponent<Host>();
        journal.clear();
        // The nested routine's frame must go as well.
        auto outer = [](Routines& test) -> Routine { co_await test.Ticker("t", 100); };
        auto handle = owner->StartCoroutine(outer(*this));
        Step();
        c.stop(owner);
        Steps(2);
        EXPECT_EQ(handle.IsDone(), c.stops) << c.how;
        EXPECT_EQ(frames == 0, c.stops) << c.how;
        // One entry comes from the start and one from the step before the stop. A routine that
        // goes on adds two more in the two steps after it, giving 4.
        EXPECT_EQ(journal.size(), c.stops ? 2u : 4u) << c.how;
        Object::Destroy(parent);
        // Lets the destruction take effect, so the routine that was not stopped is gone too and
        // the next case begins with a count of zero.
        Step();
        EXPECT_EQ(frames, 0) << c.how;
    }
}

TEST_F(Routines, ARoutineMayStopOrDestroyItsOwnerWhileRunning) {
    auto selfStopping = [](Routines& test) -> Routine {
        Alive alive(test.frames);
        co_await NextFrame{};
        // The routine is on the call stack here, so its frame can't be destroyed yet. The body
        // runs on to its next co_await and is not resumed from there; its guard is then released
        // with the frame.
        test.host->StopAllCoroutines();
        test.journal.push_back("runs on to the next suspension");
        co_await NextFrame{};
        test.journal.push_back("never");
    };
    auto selfDestroying = [](Routines& test, Handle<Host> owner) -> Routine {
        Alive alive(test.frames);
        co_await NextFrame{};
        Object::Destroy(owner->gameObject());
        co_await NextFrame{};
        test.journal.push_back("never");
    };
    host->StartCoroutine(selfStopping(*this));
    auto other = GameObject::Create("Other")->AddComponent<Host>();
    other->StartCoroutine(selfDestroying(*this, other));
    Steps(3);
    EXPECT_THAT(journal, ElementsAre("runs on to the next suspension"));
    EXPECT_EQ(frames, 0);
    EXPECT_FALSE(other);
}

TEST_F(Routines, AnErrorAfterTheRoutineDestroyedItsOwnerIsStillLogged) {
    TestSupport::LogCapture log;
    auto destroyThenThrow = [](Handle<Host> owner) -> Routine {
        co_await NextFrame{};
        Object::Destroy(owner->gameObject());
        // No suspension lies between the destruction and the throw, so the error comes up in the
        // same resume, when the owner is already marked for destruction or gone. It must be logged
        // all the same.
        throw std::runtime_error("failed after destroying its owner");
    };
    auto owner = GameObject::Create("Owner")->AddComponent<Host>();
    owner->StartCoroutine(destroyThenThrow(owner));
    Steps(2);
    EXPECT_FALSE(owner);
    EXPECT_TRUE(log.Contains(LogType::Exception, "failed after destroying its owner"));
}

TEST_F(Routines, StopCoroutineStopsOnlyThatRoutine) {
    auto first = host->StartCoroutine(Ticker("a", 3));
    host->StartCoroutine(Ticker("b", 3));
    // The first routine has already written "a 0" inside StartCoroutine, so that entry stays;
    // stopping only prevents the later ones.
    host->StopCoroutine(first);
    Steps(4);
    EXPECT_THAT(journal, ElementsAre("a 0", "b 0", "b 1", "b 2", "b end 3"));
    EXPECT_TRUE(first.IsDone());
}

TEST_F(Routines, AwaitsAnotherStartedRoutine) {
    auto waiter = [](Journal& journal, Coroutine other) -> Routine {
        // Awaiting a Coroutine handle only waits for a routine that the host runs separately,
        // whereas awaiting a Routine runs it as part of the caller.
        co_await other;
        journal.push_back("other done " + std::to_string(Time::FrameCount()));
    };
    auto ticker = host->StartCoroutine(Ticker("t", 1));
    host->StartCoroutine(waiter(journal, ticker));
    Steps(3);
    // The waiter, resumed after the ticker in the same routine phase, sees it done.
    EXPECT_THAT(journal, ElementsAre("t 0", "t end 1", "other done 1"));
}

TEST_F(Routines, NotStartedOnAnInactiveObject) {
    TestSupport::LogCapture log;
    host->gameObject()->SetActive(false);
    // Calling Ticker creates the routine without running any of its body, so a refused start
    // leaves the journal and the count untouched. The empty handle counts as done.
    auto handle = host->StartCoroutine(Ticker("t", 1));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Coroutine couldn't be started because the game object 'Host' is inactive"));
}

TEST_F(Routines, MoveNextStepsByHandIgnoringWaits) {
    auto body = [](Routines& test) -> Routine {
        test.journal.push_back("one");
        co_await WaitForSeconds(100);
        test.journal.push_back("two");
        co_await test.Ticker("nested", 1);
        test.journal.push_back("three");
    };
    Routine routine = body(*this);
    std::vector<bool> more;
    // The first call writes "one" and stops at the long wait, the second writes "two" and "nested
    // 0" and stops inside Ticker, and the third runs to the end and returns false. No frame is
    // stepped, so the frame number stays 0.
    while (routine.MoveNext()) {
        more.push_back(true);
    }
    EXPECT_THAT(journal, ElementsAre("one", "two", "nested 0", "nested end 0", "three"));
    EXPECT_EQ(more.size(), 2u); // a step ends at each suspension of the innermost routine
    EXPECT_TRUE(routine.IsDone());
}

// Frames of routines of many sizes come and go in the blocks kept for them:
// each starts with its own locals, and each ends with its destructors run.
template <std::size_t kBytes>
Routine Filler(int& frames, int& sum, int value) {
    Alive alive(frames);
    // The array is used on both sides of the co_await, so it has to live in the coroutine frame,
    // and kBytes sets how large that frame is at least.
    std::array<unsigned char, kBytes> bytes{};
    bytes.fill(static_cast<unsigned char>(value));
    co_await NextFrame{};
    for (const unsigned char byte : bytes) {
        // Adds one for each byte that changed while the routine was suspended, so a sum of zero
        // means the frame's memory was left alone.
        sum += byte == value ? 0 : 1;
    }
}

TEST_F(Routines, FramesOfEverySizeStartFreshAndEndTheirLocals) {
    int sum = 0;
    for (int round = 1; round <= 3; ++round) {
        host->StartCoroutine(Filler<8>(frames, sum, round));
        host->StartCoroutine(Filler<300>(frames, sum, round));
        host->StartCoroutine(Filler<1500>(frames, sum, round));
        host->StartCoroutine(Filler<5000>(frames, sum, round));
        EXPECT_EQ(frames, 4);
        Step();
        Step();
        EXPECT_EQ(frames, 0) << round;
    }
    EXPECT_EQ(sum, 0);
    // Frames of stopped routines go back as well.
    host->StartCoroutine(Filler<300>(frames, sum, 9));
    // The routine is stopped at its only suspension, so the byte check never runs, but its guard
    // must still be released.
    host->StopAllCoroutines();
    EXPECT_EQ(frames, 0);
}

TEST_F(Routines, OwnerDestroyedWithTheRuntimeFreesTheFrames) {
    host->StartCoroutine(Ticker("t", 100));
    Step();
    // With 100 steps to go the routine is still suspended here, so its frame can only be freed by
    // the teardown of the runtime. The counter belongs to the fixture and can still be read
    // afterwards.
    m_runtime.reset();
    EXPECT_EQ(frames, 0);
}

} // namespace
