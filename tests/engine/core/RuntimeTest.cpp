/*
 * Drives an engine runtime frame by frame from a hand-set clock and checks what happens in a frame
 * and at shut-down. Callbacks append to the fixture's journal, so an expected list of strings
 * states both what ran and in which order. Tasks posted from any thread wait for the next frame,
 * pollers come after the actors' callbacks, and destroyed objects are flushed in a limited number
 * of passes. Resetting m_runtime is how a test shuts the engine down, and what it checks
 * afterwards relies on the calls that still answer without a runtime. Expected exceptions and
 * errors are read back from a log capture.
 */
#include "CoreTestSupport.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/rx/FrameClock.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

using namespace Engine;
using CoreTest::Journal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

class Frames : public CoreTest::RuntimeTest {};

// Four threads post 25 tasks apiece, which with the later "last" makes 101 entries. The order
// between the threads is left open, so the test looks at the size and the final entry and not at
// the whole list.
TEST_F(Frames, PostedTasksRunAtTheStartOfTheNextFrameInOrder) {
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([this, w] {
            for (int i = 0; i < 25; ++i) {
                Runtime::Post([this, w] { journal.push_back("w" + std::to_string(w)); });
            }
        });
    }
    // The joins must come before the next Post: only then is "last" certain to be queued behind
    // the workers' 100 tasks. They also end the concurrent posting before the frame is stepped.
    for (auto& worker : workers) {
        worker.join();
    }
    Runtime::Post([this] {
        journal.push_back("last");
        Runtime::Post([this] { journal.push_back("posted while running"); });
    });
    // Post only queues. A task run on the posting thread would already have written here, and from
    // four threads at once.
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(journal.size(), 101u);
    EXPECT_EQ(journal.back(), "last");
    // The task posted by a running task was left out of the first frame's batch, so it needs a
    // second one. A task that keeps posting itself therefore can't hold up a frame.
    Step();
    EXPECT_EQ(journal.back(), "posted while running");
}

TEST_F(Frames, PostWithoutARuntimeIsRefused) {
    // With the runtime gone there is no frame to run the task in, and Post says so by returning
    // false instead of throwing.
    m_runtime.reset();
    EXPECT_FALSE(Runtime::Post([] {}));
}

TEST_F(Frames, PollersRunEachFrameUntilDisposed) {
    TestSupport::LogCapture log;
    Rx::Disposable second;
    bool added = false;
    Rx::Disposable first = Runtime::AddPoller([&] {
        journal.push_back("first");
        // std::exchange returns the old value, so "second" is registered in the first pass only,
        // though this poller runs in all three frames.
        if (!std::exchange(added, true)) {
            // Added while polling: first called next frame.
            second = Runtime::AddPoller([&] {
                journal.push_back("second");
                second.Dispose(); // disposing itself while it runs
            });
        }
    });
    // This poller throws in every frame. The exception is logged, the poller stays registered and
    // the frame goes on, which gives three log entries for three frames.
    Rx::Disposable failing = Runtime::AddPoller([] { throw std::runtime_error("poll failed"); });
    Steps(3);
    // Frame 1 runs "first", which adds "second"; frame 2 runs both, and "second" disposes itself;
    // frame 3 is left with "first".
    EXPECT_THAT(journal, ElementsAre("first", "first", "second", "first"));
    EXPECT_EQ(log.Count(LogType::Exception), 3u);
    first.Dispose();
    failing.Dispose();
    Step();
    // The journal still has its 4 entries: both remaining handles were disposed before this frame.
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(Frames, TickFromInsideAFrameIsRefusedAndTheFrameGoesOn) {
    TestSupport::LogCapture log;
    auto actor = GameObject::Create("Actor");
    // A nested Tick would run the loops inside themselves. The refusal is an exception that the
    // frame catches and logs, so LateUpdate still follows in the same frame.
    actor->AddComponent<CoreTest::Recorder>(journal, "actor")->onUpdate = [this](CoreTest::Recorder&) {
        m_runtime->Tick();
    };
    Step(0.25);
    EXPECT_THAT(journal,
                ElementsAre("actor.Awake", "actor.OnEnable", "actor.Start", "actor.Update", "actor.LateUpdate"));
    // The refused Tick neither counted as a frame nor replaced the delta of the one under way.
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "Runtime::Tick was called from inside a frame"));

    // From a posted task and a poller too; every phase after them still runs.
    Runtime::Post([this] { m_runtime->Tick(); });
    Rx::Disposable poller = Runtime::AddPoller([this] {
        journal.push_back("poller");
        m_runtime->Tick();
    });
    journal.clear();
    Step(0.25);
    EXPECT_THAT(journal, ElementsAre("actor.Update", "actor.LateUpdate", "poller"));
    EXPECT_EQ(Time::FrameCount(), 2);
    // One exception came from the first frame; the second adds three, from the posted task, from
    // onUpdate, which is still set, and from the poller.
    EXPECT_EQ(log.Count(LogType::Exception), 4u);
}

TEST_F(Frames, TickFromTheShutDownIsRefused) {
    TestSupport::LogCapture log;
    // The recorder's OnDestroy runs while m_runtime is being reset. Runtime::Current() still
    // answers at that point, so the call gets as far as Tick, which refuses with a message of its
    // own.
    GameObject::Create("Last")->AddComponent<CoreTest::Recorder>(journal, "last")->onDestroy = [](CoreTest::Recorder&) {
        Runtime::Current().Tick();
    };
    Step();
    m_runtime.reset();
    EXPECT_TRUE(log.Contains(LogType::Exception, "Runtime::Tick was called while the runtime shuts down"));
    EXPECT_EQ(Runtime::LiveObjectCount(), 0u);
}

TEST_F(Frames, TheStreamsFrameStateLivesAndDiesWithItsRuntime) {
    int calls = 0;
    // This subscription is left open on purpose: the test needs one that is still live when its
    // runtime goes.
    Rx::Disposable pending = Rx::FrameClock::Subscribe([&] { ++calls; });
    Steps(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Rx::FrameClock::FrameCount(), 2);

    m_runtime.reset();
    EXPECT_EQ(Rx::FrameClock::Bound(), nullptr);
    EXPECT_EQ(Rx::FrameClock::FrameCount(), 0);
    EXPECT_THROW(auto late = Rx::FrameClock::Subscribe([] {}), InvalidOperationException);
    pending.Dispose(); // the handle of a runtime that is gone does nothing

    // A second runtime may be built here only because the first was reset above; two can't be live
    // at once.
    ManualClock clock;
    Runtime next(clock);
    EXPECT_EQ(Rx::FrameClock::FrameCount(), 0) << "a new runtime counts its own frames";
    clock.Advance(1.0 / 60.0);
    next.Tick();
    EXPECT_EQ(Rx::FrameClock::FrameCount(), 1);
    EXPECT_EQ(calls, 2) << "the old runtime's subscription was dropped, not carried over";
}

// "Kept" is created first, yet its callbacks come last: the shut-down takes the ordinary scene's
// objects before those marked to survive loads.
TEST_F(Frames, ShutdownDestroysEveryObjectWithItsCallbacks) {
    auto kept = GameObject::Create("Kept");
    kept->AddComponent<CoreTest::Recorder>(journal, "kept");
    Object::DontDestroyOnLoad(kept);
    GameObject::Create("Plain")->AddComponent<CoreTest::Recorder>(journal, "plain");
    Step();
    journal.clear();
    m_runtime.reset();
    EXPECT_THAT(journal, ElementsAre("plain.OnDisable", "plain.OnDestroy", "kept.OnDisable", "kept.OnDestroy"));
    EXPECT_EQ(Runtime::LiveObjectCount(), 0u);
}

// A destroy callback that makes another object with the same callback and
// destroys it, while `more()` says so: one more link in the chain per pass.
std::function<void(CoreTest::Recorder&)> Respawn(Journal& journal, int& destroyed, std::function<bool()> more) {
    // The journal and the counter are held by reference, so they must outlive the last link's
    // callback. The condition is copied, because every new link hands it on to the next.
    return [&journal, &destroyed, more](CoreTest::Recorder&) {
        ++destroyed;
        // The count goes up before the condition is asked. With a limit of N, the Nth callback
        // sees destroyed == N and stops, so the chain has exactly N links. The object made by the
        // kth callback is named "Respawned k".
        if (more()) {
            auto next = GameObject::Create("Respawned " + std::to_string(destroyed));
            next->AddComponent<CoreTest::Recorder>(journal, "next")->onDestroy = Respawn(journal, destroyed, more);
            Object::Destroy(next);
        }
    };
}

// Built from the constant, so the expected messages follow when the pass limit changes.
std::string Passes() { return std::to_string(Runtime::kDestroyFlushPasses) + " passes"; }

TEST_F(Frames, DestroyFlushRepeatsWhileDestroyCallbacksDestroyMore) {
    TestSupport::LogCapture log;
    int destroyed = 0;
    auto first = GameObject::Create("First");
    // The longest chain that still fits: the last permitted pass destroys the last link, so
    // nothing is left over and no error is logged.
    first->AddComponent<CoreTest::Recorder>(journal, "first")->onDestroy =
        Respawn(journal, destroyed, [&] { return destroyed < Runtime::kDestroyFlushPasses; });
    Step();
    Object::Destroy(first);
    Step();
    EXPECT_EQ(destroyed, Runtime::kDestroyFlushPasses) << "the whole chain, one link a pass";
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_EQ(Runtime::LiveObjectCount(), 0u);
}

TEST_F(Frames, DestroyFlushLogsAndFreesWhatOutlivesItsLastPass) {
    TestSupport::LogCapture log;
    int destroyed = 0;
    auto first = GameObject::Create("First");
    // This chain has no end. The callback in the last pass makes one more object, whose name
    // carries the pass count, and that is the one the error must name.
    first->AddComponent<CoreTest::Recorder>(journal, "first")->onDestroy =
        Respawn(journal, destroyed, [] { return true; });
    Step();
    Object::Destroy(first);
    Step();
    EXPECT_EQ(destroyed, Runtime::kDestroyFlushPasses);
    ASSERT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "The destroy flush gave up after " + Passes()));
    EXPECT_TRUE(log.Contains(LogType::Error, "freed without their callbacks: Engine::GameObject 'Respawned " +
                                                 std::to_string(Runtime::kDestroyFlushPasses) + "'."));
    EXPECT_EQ(Runtime::LiveObjectCount(), 0u) << "the leftover was freed, without the OnDestroy that would respawn";
    // One more frame shows that the leftover isn't still queued: the callback count stays where it
    // was.
    Step();
    EXPECT_EQ(destroyed, Runtime::kDestroyFlushPasses);
}

TEST_F(Frames, DestroyFlushNamesALeftoverComponentByItsType) {
    TestSupport::LogCapture log;
    int destroyed = 0;
    auto holder = GameObject::Create("Holder");
    // The lambda refers to the variable "again" itself, and the components get copies that still
    // point at it. The variable must therefore live until the last of these callbacks has run.
    std::function<void(CoreTest::Recorder&)> again = [&](CoreTest::Recorder& dying) {
        ++destroyed;
        auto next = dying.gameObject()->AddComponent<CoreTest::Recorder>(journal, "again");
        next->onDestroy = again;
        Object::Destroy(next);
    };
    auto first = holder->AddComponent<CoreTest::Recorder>(journal, "first");
    first->onDestroy = again;
    Step();
    // Destroys the component, not its object, so the replacements have a live holder to be added
    // to. That is why the GameObject and its Transform remain at the end.
    Object::Destroy(first);
    Step();
    EXPECT_EQ(destroyed, Runtime::kDestroyFlushPasses);
    EXPECT_TRUE(log.Contains(LogType::Error, "freed without their callbacks: CoreTest::Recorder."));
    EXPECT_THAT(Runtime::LiveObjectTypes(), UnorderedElementsAre("Engine::GameObject", "Engine::Transform"));
}

TEST_F(Frames, ShutdownRepeatsWhileDestroyCallbacksMakeObjectsAndLogsWhatIsLeft) {
    TestSupport::LogCapture log;
    int destroyed = 0;
    GameObject::Create("First")->AddComponent<CoreTest::Recorder>(journal, "first")->onDestroy =
        Respawn(journal, destroyed, [] { return true; });
    Step();
    // Nothing was destroyed beforehand: the shut-down starts the chain itself. It has the same
    // pass limit as a frame's flush but its own message, and it too frees the leftover without its
    // callbacks.
    m_runtime.reset();
    EXPECT_EQ(destroyed, Runtime::kDestroyFlushPasses);
    EXPECT_TRUE(log.Contains(LogType::Error, "The shut-down gave up after " + Passes() +
                                                 ", its destroy callbacks still making or destroying objects; freed "
                                                 "without their callbacks: Engine::GameObject 'Respawned " +
                                                 std::to_string(Runtime::kDestroyFlushPasses) + "'."));
    EXPECT_EQ(Runtime::LiveObjectCount(), 0u);
}

TEST_F(Frames, LiveObjectTypesNameTheTypeOfEachLiveObject) {
    auto actor = GameObject::Create("Actor");
    actor->AddComponent<CoreTest::Recorder>(journal, "actor");
    // Three entries for one actor with one added component, since every GameObject comes with a
    // Transform that counts as a live object of its own.
    EXPECT_THAT(Runtime::LiveObjectTypes(),
                UnorderedElementsAre("Engine::GameObject", "Engine::Transform", "CoreTest::Recorder"));
    EXPECT_EQ(Runtime::LiveObjectTypes().size(), Runtime::LiveObjectCount());
    Object::Destroy(actor);
    Step();
    EXPECT_THAT(Runtime::LiveObjectTypes(), IsEmpty());
}

} // namespace
