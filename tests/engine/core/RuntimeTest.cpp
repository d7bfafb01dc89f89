#include "CoreTestSupport.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/rx/FrameClock.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <thread>

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

class Frames : public CoreTest::RuntimeTest {};

TEST_F(Frames, PostedTasksRunAtTheStartOfTheNextFrameInOrder) {
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([this, w] {
            for (int i = 0; i < 25; ++i) {
                Runtime::Post([this, w] { journal.push_back("w" + std::to_string(w)); });
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    Runtime::Post([this] {
        journal.push_back("last");
        Runtime::Post([this] { journal.push_back("posted while running"); });
    });
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(journal.size(), 101u);
    EXPECT_EQ(journal.back(), "last");
    Step();
    EXPECT_EQ(journal.back(), "posted while running");
}

TEST_F(Frames, PostWithoutARuntimeIsRefused) {
    m_runtime.reset();
    EXPECT_FALSE(Runtime::Post([] {}));
}

TEST_F(Frames, PollersRunEachFrameUntilDisposed) {
    TestSupport::LogCapture log;
    Rx::Disposable second;
    bool added = false;
    Rx::Disposable first = Runtime::AddPoller([&] {
        journal.push_back("first");
        if (!std::exchange(added, true)) {
            // Added while polling: first called next frame.
            second = Runtime::AddPoller([&] {
                journal.push_back("second");
                second.Dispose();  // disposing itself while it runs
            });
        }
    });
    Rx::Disposable failing = Runtime::AddPoller([] { throw std::runtime_error("poll failed"); });
    Steps(3);
    EXPECT_THAT(journal, ElementsAre("first", "first", "second", "first"));
    EXPECT_EQ(log.Count(LogType::Exception), 3u);
    first.Dispose();
    failing.Dispose();
    Step();
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(Frames, TickFromInsideAFrameIsRefusedAndTheFrameGoesOn) {
    TestSupport::LogCapture log;
    auto actor = GameObject::Create("Actor");
    actor->AddComponent<CoreTest::Recorder>(journal, "actor")->onUpdate = [this](CoreTest::Recorder&) {
        m_runtime->Tick();
    };
    Step(0.25);
    EXPECT_THAT(journal, ElementsAre("actor.Awake", "actor.OnEnable", "actor.Start", "actor.Update", "actor.LateUpdate"));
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
    EXPECT_EQ(log.Count(LogType::Exception), 4u);
}

TEST_F(Frames, TickFromTheShutDownIsRefused) {
    TestSupport::LogCapture log;
    GameObject::Create("Last")->AddComponent<CoreTest::Recorder>(journal, "last")->onDestroy =
        [](CoreTest::Recorder&) { Runtime::Current().Tick(); };
    Step();
    m_runtime.reset();
    EXPECT_TRUE(log.Contains(LogType::Exception, "Runtime::Tick was called while the runtime shuts down"));
    EXPECT_EQ(Runtime::LiveObjectCount(), 0u);
}

TEST_F(Frames, TheStreamsFrameStateLivesAndDiesWithItsRuntime) {
    int calls = 0;
    Rx::Disposable pending = Rx::FrameClock::Subscribe([&] { ++calls; });
    Steps(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Rx::FrameClock::FrameCount(), 2);

    m_runtime.reset();
    EXPECT_EQ(Rx::FrameClock::Bound(), nullptr);
    EXPECT_EQ(Rx::FrameClock::FrameCount(), 0);
    EXPECT_THROW(auto late = Rx::FrameClock::Subscribe([] {}), InvalidOperationException);
    pending.Dispose();  // the handle of a runtime that is gone does nothing

    ManualClock clock;
    Runtime next(clock);
    EXPECT_EQ(Rx::FrameClock::FrameCount(), 0) << "a new runtime counts its own frames";
    clock.Advance(1.0 / 60.0);
    next.Tick();
    EXPECT_EQ(Rx::FrameClock::FrameCount(), 1);
    EXPECT_EQ(calls, 2) << "the old runtime's subscription was dropped, not carried over";
}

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

TEST_F(Frames, LiveObjectTypesNameTheTypeOfEachLiveObject) {
    auto actor = GameObject::Create("Actor");
    actor->AddComponent<CoreTest::Recorder>(journal, "actor");
    EXPECT_THAT(Runtime::LiveObjectTypes(),
                UnorderedElementsAre("Engine::GameObject", "Engine::Transform", "CoreTest::Recorder"));
    EXPECT_EQ(Runtime::LiveObjectTypes().size(), Runtime::LiveObjectCount());
    Object::Destroy(actor);
    Step();
    EXPECT_THAT(Runtime::LiveObjectTypes(), IsEmpty());
}

} // namespace
