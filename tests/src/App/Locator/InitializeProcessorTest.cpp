/*
 * Checks that initialisation steps run one after another while the host component is switched off,
 * and that a failed run never counts as finished. The processor runs its steps as routines on the
 * host, so they move on only when the fixture ticks the runtime. Host and steps write to one
 * shared journal, which puts switches, starts and ends in a single order. The frame number in a
 * step's entries shows how long it waited.
 */
#include "tests/src/App/Locator/FrameFixture.h"

#include "src/App/Locator/IInitializeData.h"
#include "src/App/Locator/InitializeProcessor.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

// A host that writes down when it is switched off and on.
class Host : public Engine::Component {
public:
    explicit Host(Journal& journal) : m_journal(journal) {}

protected:
    void OnEnable() override { m_journal.push_back("host on"); }
    void OnDisable() override { m_journal.push_back("host off"); }

private:
    // Held by reference, so the journal must outlive the component.
    Journal& m_journal;
};

// A step that notes its start and end with the frame, waits `frames` frames
// in between and then runs `atEnd`.
class RecordingStep : public App::IInitializeData {
public:
    RecordingStep(Journal& journal, std::string name, int frames, std::function<void()> atEnd = {})
        : m_journal(journal), m_name(std::move(name)), m_frames(frames), m_atEnd(std::move(atEnd)) {}

    // With 0 frames the start and the end fall in the same frame; with 2, a start in frame 1 ends
    // in frame 3. If atEnd throws, the end is never noted.
    Engine::Routine RoutineInitializeData() override {
        m_journal.push_back(m_name + " start @" + std::to_string(Engine::Time::FrameCount()));
        for (int i = 0; i < m_frames; ++i) {
            co_await Engine::NextFrame{};
        }
        if (m_atEnd) {
            m_atEnd();
        }
        m_journal.push_back(m_name + " end @" + std::to_string(Engine::Time::FrameCount()));
    }

private:
    Journal& m_journal;
    std::string m_name;
    int m_frames;
    std::function<void()> m_atEnd;
};

class InitializeProcessorTest : public AppLocatorTest::FrameFixture {
public:
    InitializeProcessorTest() {
        Step(); // frame 1
        auto object = Engine::GameObject::Create("Runner");
        host = object->AddComponent<Host>(journal);
        // Drops whatever was noted while the host was being added, so that the journal begins with
        // the processor's own switching.
        journal.clear();
    }
    // The host writes into the journal until the runtime is gone.
    ~InitializeProcessorTest() override { m_runtime.reset(); }

    // Public, like the members below, because the failure cases set up their runs from outside the
    // class.
    std::shared_ptr<RecordingStep> MakeStep(std::string name, int frames, std::function<void()> atEnd = {}) {
        return std::make_shared<RecordingStep>(journal, std::move(name), frames, std::move(atEnd));
    }

    Journal journal;
    Engine::Handle<Host> host;
    App::InitializeProcessor processor;
};

TEST_F(InitializeProcessorTest, WithoutStepsTheHostIsSwitchedOffAndOnBeforeStartReturns) {
    EXPECT_FALSE(processor.IsInitialized());
    // With nothing to wait for, the run ends inside this call, so no frame is stepped before the
    // checks.
    processor.StartInitializeData(host);
    EXPECT_THAT(journal, ElementsAre("host off", "host on"));
    EXPECT_TRUE(processor.IsInitialized());
}

TEST_F(InitializeProcessorTest, StepsRunOneAfterAnotherWithTheHostOffUntilTheLastEnds) {
    // The waits add up to 2 + 0 + 1 = 3 frames, so a run that starts in frame 1 ends in frame 4. A
    // step begins in the frame in which the one before it ended.
    processor.AddInitializeData(MakeStep("master", 2));
    processor.AddInitializeData(MakeStep("instant", 0));
    processor.AddInitializeData(MakeStep("user", 1));

    processor.StartInitializeData(host);
    EXPECT_FALSE(processor.IsInitialized());
    Step(); // 2
    EXPECT_FALSE(processor.IsInitialized());
    Step(); // 3: master ends, the instant step and user start in the same frame
    EXPECT_FALSE(processor.IsInitialized());
    Step(); // 4: user ends, the host is on again
    EXPECT_TRUE(processor.IsInitialized());
    EXPECT_THAT(journal, ElementsAre("host off", "master start @1", "master end @3", "instant start @3",
                                     "instant end @3", "user start @3", "user end @4", "host on"));
}

// A run that fails leaves the host off, runs no further step and is logged.
struct FailedRun {
    const char* name;
    // Adds the steps; "later" must never start.
    std::function<void(InitializeProcessorTest&)> arrange;
    // A part of the logged exception's text, by which the test knows that the run failed for the
    // expected reason.
    const char* logged;
};

class InitializeProcessorFailure : public InitializeProcessorTest, public ::testing::WithParamInterface<FailedRun> {};

TEST_P(InitializeProcessorFailure, LeavesTheHostOffAndRunsNoFurtherStep) {
    GetParam().arrange(*this);
    processor.StartInitializeData(host);
    // The longest wait in these cases is one frame, so after four a run that had wrongly gone on
    // would have started the later step.
    for (int i = 0; i < 4; ++i) {
        Step();
    }
    EXPECT_FALSE(processor.IsInitialized());
    EXPECT_FALSE(host->enabled());
    for (const std::string& entry : journal) {
        EXPECT_EQ(entry.find("later"), std::string::npos) << entry;
    }
    EXPECT_TRUE(m_log.Contains(Engine::LogType::Exception, GetParam().logged));
}

INSTANTIATE_TEST_SUITE_P(Runs, InitializeProcessorFailure,
                         ::testing::Values(FailedRun{"StepThrowsAtOnce",
                                                     [](InitializeProcessorTest& t) {
                                                         // Without a wait the exception is thrown while
                                                         // StartInitializeData is still running. The call
                                                         // must return normally all the same, and the
                                                         // exception goes to the log.
                                                         t.processor.AddInitializeData(t.MakeStep("bad", 0, [] {
                                                             throw std::runtime_error("master data broke");
                                                         }));
                                                         t.processor.AddInitializeData(t.MakeStep("later", 0));
                                                     },
                                                     "master data broke"},
                                           FailedRun{"StepThrowsAfterAFrame",
                                                     [](InitializeProcessorTest& t) {
                                                         // Here the exception comes a frame later, during a
                                                         // tick, when the call that started the run has long
                                                         // returned.
                                                         t.processor.AddInitializeData(t.MakeStep("bad", 1, [] {
                                                             throw std::runtime_error("user data broke");
                                                         }));
                                                         t.processor.AddInitializeData(t.MakeStep("later", 0));
                                                     },
                                                     "user data broke"},
                                           FailedRun{"StepAddedDuringTheRun",
                                                     [](InitializeProcessorTest& t) {
                                                         // Made in advance and captured by value, so the
                                                         // running step has it at hand when it adds it.
                                                         auto late = t.MakeStep("later", 0);
                                                         t.processor.AddInitializeData(
                                                             t.MakeStep("adding", 1, [&t, late] {
                                                                 // Adding to the list during a run ends that run with
                                                                 // an exception, so the new step is not started.
                                                                 t.processor.AddInitializeData(late);
                                                             }));
                                                     },
                                                     "changed while they were running"}),
                         [](const ::testing::TestParamInfo<FailedRun>& info) { return std::string(info.param.name); });

TEST_F(InitializeProcessorTest, AHostThatCannotRunRoutinesIsNeverReportedInitialised) {
    // Switches off the whole object and not just the component, which leaves the host unable to
    // run routines.
    host->gameObject()->SetActive(false);
    processor.StartInitializeData(host);
    Step();
    EXPECT_FALSE(processor.IsInitialized());
    EXPECT_TRUE(m_log.Count(Engine::LogType::Error) > 0);
}

TEST_F(InitializeProcessorTest, TheRunOutlivesItsRunner) {
    // Held by a pointer so that it can be destroyed in the middle of the run, after the step's
    // start in frame 1 and before its end in frame 2.
    auto runner = std::make_unique<App::InitializeProcessor>();
    runner->AddInitializeData(MakeStep("master", 1));
    runner->StartInitializeData(host);
    // The test keeps no pointer to the step either, so the run itself must keep alive what it
    // still needs, and must switch the host on again without its processor.
    runner.reset();
    Step();
    EXPECT_TRUE(host->enabled());
    EXPECT_THAT(journal, ElementsAre("host off", "master start @1", "master end @2", "host on"));
}

} // namespace
