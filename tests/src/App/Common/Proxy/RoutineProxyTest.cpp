/*
 * Steps frames by hand to show how RoutineProxy::Go runs a coroutine on an object named
 * "RoutineProxy". Each suspension lasts one frame, and the object goes away when the routine ends,
 * throws or loses its scene. The tests record progress in locals captured by reference, so these
 * must outlive the routine.
 */
#include "tests/src/App/Locator/FrameFixture.h"

#include "src/App/Common/Proxy/RoutineProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Quarn::Application::Common::Proxy::RoutineProxy;
using ::testing::ElementsAre;

class RoutineProxyTest : public AppLocatorTest::FrameFixture {
protected:
    RoutineProxyTest() { Step(); } // frame 1
};

std::string Now() { return "@" + std::to_string(Engine::Time::FrameCount()); }

// Notes when it is destroyed.
struct FrameGuard {
    // Points at a flag in the test, so the result can be read after the guard is gone.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

TEST_F(RoutineProxyTest, EverySuspensionIsOneFrameWhateverItWaitsFor) {
    std::vector<std::string> journal;
    auto nested = [&]() -> Engine::Routine {
        journal.push_back("nested " + Now());
        co_await Engine::WaitForSeconds(5.0);
        journal.push_back("nested end " + Now());
    };
    // Named, not a temporary: a coroutine reads its captures through the lambda object, which must
    // live as long as the routine.
    auto routine = [&]() -> Engine::Routine {
        journal.push_back("start " + Now());
        co_await Engine::WaitForSeconds(2.0);
        journal.push_back("after 2 s wait " + Now());
        co_await Engine::WaitUntil([] { return false; });
        journal.push_back("after never-true condition " + Now());
        co_await nested();
        journal.push_back("end " + Now());
    };

    RoutineProxy::Go(routine());
    // Go runs the routine up to its first wait at once, still in frame 1.
    EXPECT_THAT(journal, ElementsAre("start @1"));
    EXPECT_TRUE(Engine::GameObject::Find("RoutineProxy"));

    for (int i = 0; i < 3; ++i) {
        Step();
    }
    // Entering or leaving the nested routine costs no frame: it starts in frame 3, and both
    // routines end in frame 4.
    EXPECT_THAT(journal, ElementsAre("start @1", "after 2 s wait @2", "after never-true condition @3", "nested @3",
                                     "nested end @4", "end @4"));
    // The proxy is gone once the routine has no further step.
    Step();
    EXPECT_FALSE(Engine::GameObject::Find("RoutineProxy"));
}

TEST_F(RoutineProxyTest, ASceneChangeEndsTheRoutine) {
    AddScene("Home");
    int steps = 0;
    bool destroyed = false;
    auto endless = [&]() -> Engine::Routine {
        // The loop never ends by itself, so only destroying the coroutine's frame can set the
        // flag.
        FrameGuard guard{&destroyed};
        for (;;) {
            ++steps;
            co_await Engine::NextFrame{};
        }
    };
    RoutineProxy::Go(endless());
    Step();
    EXPECT_EQ(steps, 2);

    LoadScene("Home");
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(Engine::GameObject::Find("RoutineProxy"));
    // Read after the load, so the check covers only later frames.
    const int atUnload = steps;
    Step();
    EXPECT_EQ(steps, atUnload);
}

TEST_F(RoutineProxyTest, ARoutineThatThrowsIsLoggedAndLeavesNoProxyBehind) {
    auto failing = []() -> Engine::Routine {
        co_await Engine::NextFrame{};
        throw std::runtime_error("unit list broke");
    };
    RoutineProxy::Go(failing());
    Step();
    Step();
    EXPECT_TRUE(m_log.Contains(Engine::LogType::Exception, "unit list broke"));
    EXPECT_FALSE(Engine::GameObject::Find("RoutineProxy"));
}

} // namespace
