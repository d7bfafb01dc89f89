/*
 * Checks callbacks registered to run at the start of a frame, by stepping the runtime and
 * comparing the order of entries in a shared journal. Each registration returns a disposable that
 * ends it.
 */
#include "CoreTestSupport.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Time.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>

using namespace Engine;
using ::testing::ElementsAre;

namespace {

class FrameStartHooks : public CoreTest::RuntimeTest {};

TEST_F(FrameStartHooks, RunAfterTheFrameTimeAndBeforeEverythingElse) {
    auto object = GameObject::Create("Object");
    static_cast<void>(object->AddComponent<CoreTest::Recorder>(journal, "r"));
    // Uses up the recorder's one-time Start, so the frame checked below holds only recurring
    // callbacks. That frame is the second, and "hook 2" shows the count has already advanced when
    // the hook runs.
    Step();
    journal.clear();
    Rx::Disposable hook =
        Runtime::AddFrameStartHook([this] { journal.push_back("hook " + std::to_string(Time::FrameCount())); });
    Runtime::Post([this] { journal.push_back("task"); });
    Step();
    EXPECT_THAT(journal, ElementsAre("hook 2", "task", "r.Update", "r.LateUpdate"));

    // Disposed: no more calls; disposing again does nothing.
    journal.clear();
    hook.Dispose();
    hook.Dispose();
    Step();
    EXPECT_THAT(journal, ElementsAre("r.Update", "r.LateUpdate"));
}

TEST_F(FrameStartHooks, AHookAddedDuringAFrameStartsWithTheNextAndAThrowIsLogged) {
    Rx::Disposable inner;
    Rx::Disposable outer = Runtime::AddFrameStartHook([&] {
        // Without this check, outer would register another hook in the second frame too.
        if (!inner.IsActive()) {
            inner = Runtime::AddFrameStartHook([this] { journal.push_back("inner"); });
        }
        journal.push_back("outer");
    });
    // Registered between outer and inner, so inner's entry in the second frame shows that a throw
    // does not stop later hooks.
    Rx::Disposable failing = Runtime::AddFrameStartHook([] { throw std::runtime_error("broken source"); });
    TestSupport::LogCapture log;
    Step();
    EXPECT_THAT(journal, ElementsAre("outer"));
    Step();
    // The journal is not cleared between steps: the first "outer" is from the previous frame.
    EXPECT_THAT(journal, ElementsAre("outer", "outer", "inner"));
    EXPECT_TRUE(log.Contains(LogType::Exception, "broken source"));
    EXPECT_THROW(static_cast<void>(Runtime::AddFrameStartHook({})), ArgumentNullException);
}

} // namespace
