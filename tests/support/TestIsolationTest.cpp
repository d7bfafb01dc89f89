/*
 * Drives a TestIsolation of its own by hand inside a running test and captures the failures it
 * reports, so that they can be compared as text and do not fail the test itself. A test calls
 * OnTestStart before it makes objects, then FailuresAtTheEnd, which runs the real OnTestEnd and so
 * also resets the real process state.
 */
#include "tests/support/TestIsolation.h"

#include "engine/base/ProcessState.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

class ForgottenProbe : public Engine::Component {};

const ::testing::TestInfo& ThisTest() { return *::testing::UnitTest::GetInstance()->current_test_info(); }

// The failures that the listener's end of the test reports, one per line.
std::string FailuresAtTheEnd(TestSupport::TestIsolation& isolation) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        isolation.OnTestEnd(ThisTest());
    }
    // Read only after the interceptor's scope has closed, so the caller's own EXPECTs report as
    // usual again.
    std::string failures;
    for (int i = 0; i < results.size(); ++i) {
        failures += results.GetTestPartResult(i).message();
        failures += '\n';
    }
    return failures;
}

TEST(TestIsolation, ATestThatLeavesObjectsAliveFailsNamingTheirTypes) {
    Engine::ManualClock clock;
    TestSupport::TestIsolation isolation;
    isolation.OnTestStart(ThisTest());
    // Held by pointer so that the runtime is still alive at the first check and can be ended
    // before the second, both measured against the same start.
    auto runtime = std::make_unique<Engine::Runtime>(clock);
    Engine::GameObject::Create("Forgotten")->AddComponent<ForgottenProbe>();

    const std::string failures = FailuresAtTheEnd(isolation);

    EXPECT_THAT(failures, ::testing::HasSubstr("left its runtime alive"));
    EXPECT_THAT(failures, ::testing::HasSubstr("ForgottenProbe"));
    runtime.reset();
    EXPECT_EQ(FailuresAtTheEnd(isolation), "") << "nothing is left once the runtime has ended";
}

TEST(TestIsolation, ATestThatEndsItsObjectsPassesAndResetsProcessState) {
    static Engine::ProcessGlobal<std::optional<int>> s_Made{"a test's value"};
    Engine::ManualClock clock;
    TestSupport::TestIsolation isolation;
    isolation.OnTestStart(ThisTest());
    {
        Engine::Runtime runtime(clock);
        Engine::GameObject::Create("Ended")->AddComponent<ForgottenProbe>();
    }
    s_Made.Get() = 7;

    EXPECT_EQ(FailuresAtTheEnd(isolation), "");
    // Exists() has to be asked before Get(), which would make the value anew.
    EXPECT_FALSE(s_Made.Exists()) << "reset at the end of the test";
    EXPECT_FALSE(s_Made.Get().has_value()) << "made anew on its next use";
}

} // namespace
