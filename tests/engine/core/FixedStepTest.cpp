/*
 * Drives a runtime by hand on a manual clock and checks how fixed steps fit into frames of other
 * lengths. Step advances the clock and ticks once; the runtime then runs the fixed steps that the
 * scaled time has room for, ahead of Update, and carries the remainder to the next frame. Test
 * components keep counts, deltas or journal lines, and the journal is compared as a whole
 * sequence, so both order and number matter. Fixed step hooks and waiting coroutines follow
 * FixedUpdate inside each step.
 */
#include "CoreTestSupport.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class FixedSteps : public CoreTest::RuntimeTest {};

// Counts its fixed steps and notes, in Update, how many came in that frame.
class FixedCounter : public Component {
public:
    int total = 0;
    // Fixed steps come before Update in a frame, so clearing this in Update leaves exactly one
    // frame's steps in each entry of perFrame.
    int sinceUpdate = 0;
    std::vector<int> perFrame;
    float deltaSeen = 0.0f;
    double timeSeen = 0.0;

protected:
    void FixedUpdate() override {
        ++total;
        ++sinceUpdate;
        // Kept for the test to read after the frame, when Time reports the frame's own values
        // again.
        deltaSeen = Time::DeltaTime();
        timeSeen = Time::GetTime();
    }
    void Update() override {
        perFrame.push_back(sinceUpdate);
        sinceUpdate = 0;
    }
};

// Writes its callbacks, fixed steps included, into the journal.
class FixedRecorder : public CoreTest::Recorder {
public:
    using Recorder::Recorder;
    std::function<void(FixedRecorder&)> onFixedUpdate;

protected:
    void FixedUpdate() override {
        // Written without the tag, so with two recorders the journal shows how many steps ran but
        // not whose they were.
        journal().push_back("FixedUpdate");
        if (onFixedUpdate) {
            onFixedUpdate(*this);
        }
    }
};

TEST_F(FixedSteps, StepsPerFrameFollowTheScaledTime) {
    struct Case {
        const char* name;
        double frame;
        float timeScale;
        float fixedDelta;
        float maximumDelta;
        int frames;
        // The count can change from frame to frame because the remainder carries over; these
        // bounds hold for each frame and the total for all of them.
        int fewestPerFrame;
        int mostPerFrame;
        int total;
    };
    // Totals are scaled time over step: 50 frames of 0.016 s make 0.8 s, and 0.8 / 0.02 = 40. A
    // frame of 1 s is cut to the maximum of a third, so three of them make 1 s and 50 steps, 16 or
    // 17 in each.
    const Case cases[] = {
        {"frames shorter than a step", 0.016, 1.0f, 0.02f, 1.0f / 3.0f, 50, 0, 1, 40},
        {"frames longer than two steps", 0.05, 1.0f, 0.02f, 1.0f / 3.0f, 10, 2, 3, 25},
        {"double speed", 0.016, 2.0f, 0.02f, 1.0f / 3.0f, 50, 1, 2, 80},
        {"paused", 0.05, 0.0f, 0.02f, 1.0f / 3.0f, 10, 0, 0, 0},
        {"a shorter step", 0.016, 1.0f, 0.005f, 1.0f / 3.0f, 10, 3, 4, 32},
        {"long frames catch up only to the maximum frame step", 1.0, 1.0f, 0.02f, 1.0f / 3.0f, 3, 16, 17, 50},
        {"a lower maximum frame step", 1.0, 1.0f, 0.02f, 0.1f, 2, 5, 5, 10},
    };
    for (const Case& c : cases) {
        // Destroyed first, because assigning over it would build the new runtime while the old one
        // still exists. The clock pointer is renewed as well, since each runtime is given its own
        // clock.
        m_runtime.reset();
        auto clock = std::make_unique<ManualClock>();
        m_clock = clock.get();
        m_runtime = std::make_unique<Runtime>(std::move(clock));
        // These are set after the new runtime is in place, as the fixed step returns to its
        // default when a runtime goes.
        Time::SetTimeScale(c.timeScale);
        Time::SetFixedDeltaTime(c.fixedDelta);
        Time::SetMaximumDeltaTime(c.maximumDelta);
        auto counter = GameObject::Create("Counter")->AddComponent<FixedCounter>();
        Steps(c.frames, c.frame);

        // Update runs once in each frame even with a time scale of 0, so the paused case also has
        // an entry per frame.
        ASSERT_EQ(counter->perFrame.size(), static_cast<std::size_t>(c.frames)) << c.name;
        for (int steps : counter->perFrame) {
            EXPECT_GE(steps, c.fewestPerFrame) << c.name;
            EXPECT_LE(steps, c.mostPerFrame) << c.name;
        }
        EXPECT_EQ(counter->total, c.total) << c.name;
        // The fixed clock lags the frame's scaled time by less than one step.
        EXPECT_LE(Time::FixedTime(), Time::GetTime()) << c.name;
        EXPECT_LT(Time::GetTime() - Time::FixedTime(), c.fixedDelta) << c.name;
    }
}

TEST_F(FixedSteps, FixedUpdateRunsAfterStartAndBeforeUpdateWithTheFixedTime) {
    auto object = GameObject::Create("Object");
    auto first = object->AddComponent<FixedRecorder>(journal, "first");
    auto second = GameObject::Create("Other")->AddComponent<FixedRecorder>(journal, "second");
    auto counter = object->AddComponent<FixedCounter>();
    // Drops what was written while the components were added, so that the journal begins with the
    // first frame.
    journal.clear();

    Step(0.05); // two fixed steps
    // Four entries are two recorders times two steps: all fixed steps of the frame finish before
    // any Update. 0.05 s holds steps at 0.02 and 0.04 and leaves 0.01 over.
    EXPECT_EQ(journal, (CoreTest::Journal{"first.Start", "second.Start", "FixedUpdate", "FixedUpdate", "FixedUpdate",
                                          "FixedUpdate", "first.Update", "second.Update", "first.LateUpdate",
                                          "second.LateUpdate"}));
    // Inside a fixed step the frame time is the step and the time is the fixed clock.
    EXPECT_FLOAT_EQ(counter->deltaSeen, 0.02f);
    EXPECT_NEAR(counter->timeSeen, 0.04, 1e-6);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_NEAR(Time::GetTime(), 0.05, 1e-6);

    // Disabled, inactive or destroyed components get no fixed steps; one destroyed
    // by another's FixedUpdate misses the step at once.
    journal.clear();
    // The first recorder's hook runs before the second one's turn in the same step, so only one
    // FixedUpdate is written, followed directly by the callbacks of the destruction.
    first->onFixedUpdate = [&](FixedRecorder&) { Object::DestroyImmediate(second); };
    counter->SetEnabled(false);
    Step(0.02);
    EXPECT_EQ(journal, (CoreTest::Journal{"FixedUpdate", "second.OnDisable", "second.OnDestroy", "first.Update",
                                          "first.LateUpdate"}));
    EXPECT_EQ(counter->total, 2);
    counter->SetEnabled(true);
    // The component is enabled again but its object is not active; fixed steps need both.
    object->SetActive(false);
    Step(0.02);
    EXPECT_EQ(counter->total, 2);
    object->SetActive(true);
    Step(0.02);
    // Steps missed while disabled or inactive are not made up later: the total goes from 2 to 3.
    EXPECT_EQ(counter->total, 3);
}

TEST_F(FixedSteps, TheFixedStepIsSettableWithinLimits) {
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    Time::SetFixedDeltaTime(0.5f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.5f);
    // 0.00001 is positive but below the lower limit. NaN is listed because it compares false with
    // any bound, so a plain range check can let it through.
    for (float bad : {0.0f, -0.02f, 0.00001f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        EXPECT_THROW(Time::SetFixedDeltaTime(bad), ArgumentOutOfRangeException) << bad;
    }
    // A rejected value leaves the earlier setting in place.
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.5f);
    m_runtime.reset();
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_THROW(Runtime(*m_clock, RuntimeOptions{{}, 1.0f / 3.0f, 0.0f}), ArgumentOutOfRangeException);
}

// Reads the delta in each fixed step, and again after it changes the fixed
// step in its first, and in its Update.
class StepChanger : public Component {
public:
    std::vector<float> seen;

protected:
    void FixedUpdate() override {
        seen.push_back(Time::DeltaTime());
        // The change happens once, so the first step adds two entries and later steps one each.
        if (!m_changed) {
            m_changed = true;
            Time::SetFixedDeltaTime(0.01f);
            seen.push_back(Time::DeltaTime());
        }
    }
    void Update() override { seen.push_back(Time::DeltaTime()); }

private:
    bool m_changed = false;
};

TEST_F(FixedSteps, TheDeltaIsTheStepInProgressFromEveryChangeOn) {
    auto changer = GameObject::Create("Changer")->AddComponent<StepChanger>();
    Step(0.035); // a fixed step of 0.02, then one of the new 0.01
    // The first step reads 0.02 and, right after the change, 0.01. That leaves 0.015 s, room for
    // one step of 0.01, which reads 0.01; Update then sees the whole frame, 0.035.
    EXPECT_EQ(changer->seen, (std::vector<float>{0.02f, 0.01f, 0.01f, 0.035f}));
    EXPECT_EQ(Time::DeltaTime(), 0.035f);

    // The delta goes with its runtime, and the next one starts from none.
    m_runtime.reset();
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    // Declared before the runtime that refers to it, so it is destroyed after it.
    ManualClock clock;
    Runtime next(clock);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    clock.Advance(0.25);
    next.Tick();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);
}

class Waiter : public Component {
public:
    // Must be set before the first frame, as the callbacks use it without a check.
    CoreTest::Journal* journal = nullptr;

    // The coroutine keeps a reference to the journal across its waits, so the journal has to
    // outlive the routine.
    static Routine WaitTwice(CoreTest::Journal& journal) {
        journal.push_back("routine begins");
        co_await WaitForFixedUpdate{};
        journal.push_back("routine after a fixed step");
        co_await WaitForFixedUpdate{};
        journal.push_back("routine after another");
    }

protected:
    void FixedUpdate() override { journal->push_back("FixedUpdate"); }
    void Update() override { journal->push_back("Update"); }
};

TEST_F(FixedSteps, WaitForFixedUpdateResumesAfterTheNextFixedStep) {
    auto waiter = GameObject::Create("Waiter")->AddComponent<Waiter>();
    waiter->journal = &journal;
    Step(0.02); // Start and the first fixed step
    journal.clear();

    waiter->StartCoroutine(Waiter::WaitTwice(journal));
    // The clock goes from 0.02 to 0.03, short of the next step at 0.04. The following frame
    // reaches 0.06 and runs the steps at 0.04 and 0.06.
    Step(0.01); // no fixed step: the routine keeps waiting
    Step(0.03); // two fixed steps: it resumes after each
    EXPECT_EQ(journal, (CoreTest::Journal{"routine begins", "Update", "FixedUpdate", "routine after a fixed step",
                                          "FixedUpdate", "routine after another", "Update"}));
}

TEST_F(FixedSteps, AWaitBegunInsideAFixedStepEndsAfterTheFollowingOne) {
    auto recorder = GameObject::Create("Recorder")->AddComponent<FixedRecorder>(journal, "r");
    bool started = false;
    recorder->onFixedUpdate = [&](FixedRecorder& self) {
        // The hook runs in each fixed step; without the flag every step would start another
        // routine.
        if (!started) {
            started = true;
            // Started in the step at 0.02, the first wait is not ended by that same step but by
            // the one at 0.04, and the second wait by the one at 0.06.
            self.StartCoroutine(Waiter::WaitTwice(journal));
        }
    };
    journal.clear();
    Step(0.05); // two fixed steps in this frame
    Step(0.01); // a third, as the fixed clock catches up to 0.06
    EXPECT_EQ(journal, (CoreTest::Journal{"r.Start", "FixedUpdate", "routine begins", "FixedUpdate",
                                          "routine after a fixed step", "r.Update", "r.LateUpdate", "FixedUpdate",
                                          "routine after another", "r.Update", "r.LateUpdate"}));
}

TEST_F(FixedSteps, FixedStepHooksRunAfterFixedUpdateAndBeforeTheWaitingRoutines) {
    auto waiter = GameObject::Create("Waiter")->AddComponent<Waiter>();
    waiter->journal = &journal;
    float hookDelta = 0.0f;
    Rx::Disposable hook = Runtime::AddFixedStepHook([&] {
        journal.push_back("hook");
        hookDelta = Time::DeltaTime();
    });
    Step(0.02); // Start and the first fixed step
    journal.clear();

    waiter->StartCoroutine(Waiter::WaitTwice(journal));
    Step(0.03); // one fixed step
    EXPECT_EQ(journal,
              (CoreTest::Journal{"routine begins", "FixedUpdate", "hook", "routine after a fixed step", "Update"}));
    // The hook sees the length of the step, not the 0.03 of the frame around it.
    EXPECT_FLOAT_EQ(hookDelta, 0.02f);

    // Disposing removes only the hook: the routine's second wait still ends in the step at 0.06.
    hook.Dispose();
    journal.clear();
    Step(0.02);
    EXPECT_EQ(journal, (CoreTest::Journal{"FixedUpdate", "routine after another", "Update"}));
}

} // namespace
