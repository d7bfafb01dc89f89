/*
 * Covers several small services around the running application: pause and quit notices, opened
 * addresses, the device id, frame pacing, toasts and memory figures. Application is reached
 * through static calls, so its tests subscribe or notify and then query the same global state. The
 * pacing and toast tests use a manual clock or explicit times, which makes their boundaries exact
 * without waiting.
 */
#include "engine/services/Application.h"

#include "engine/core/Runtime.h"
#include "engine/services/DeviceInfo.h"
#include "engine/services/FramePacer.h"
#include "engine/services/MemoryUsage.h"
#include "engine/services/Toast.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

namespace {

using Engine::Application;

TEST(Application, PauseResumeAndQuitAreToldOnceEach) {
    std::vector<std::string> told;
    auto pause =
        Application::OnApplicationPause().Subscribe([&](bool paused) { told.push_back(paused ? "pause" : "resume"); });
    auto quit = Application::OnApplicationQuit().Subscribe([&] { told.push_back("quit"); });
    // Only changes of state are passed on. This resume comes while nothing is paused and is
    // dropped, as are the second pause and the second quit, which leaves three notices from six
    // calls.
    Application::NotifyPause(false);
    Application::NotifyPause(true);
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    Application::NotifyQuit();
    Application::NotifyQuit();
    EXPECT_EQ(told, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(Application::IsQuitting());

    // Being told of a quit and asking for one are separate states: NotifyQuit has set the first,
    // and only Quit sets the second.
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
}

TEST(Application, OpenedAddressesAreRecordedAndLogged) {
    TestSupport::LogCapture log;
    Application::OpenURL("https://support.quarn.example/cs/corvask/help?userid=12");
    EXPECT_EQ(Application::OpenedUrls(),
              std::vector<std::string>{"https://support.quarn.example/cs/corvask/help?userid=12"});
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "open URL https://support.quarn.example"));
    EXPECT_EQ(Application::Platform(), Engine::RuntimePlatform::Android);
}

TEST(DeviceInfo, TheDeviceIdIsScopedToTheApplicationAndHidesTheMachineId) {
    const std::string machine = "0123456789abcdef0123456789abcdef";
    const std::string id = Engine::AppScopedDeviceId(machine, "quarn");
    ASSERT_EQ(id.size(), 32u);
    // The cast matters because the character functions are undefined for negative values, which a
    // plain char can hold.
    for (char c : id)
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c)));
    EXPECT_NE(id, machine);
    EXPECT_EQ(id, Engine::AppScopedDeviceId(machine, "quarn"));
    EXPECT_NE(id, Engine::AppScopedDeviceId(machine, "another app"));
    EXPECT_NE(id, Engine::AppScopedDeviceId("fedcba9876543210fedcba9876543210", "quarn"));
    EXPECT_EQ(Engine::AppScopedDeviceId("", "quarn"), "n/a");

    const Engine::DeviceInfo& device = Application::Device();
    // Both forms are accepted, so the result does not depend on whether the machine running the
    // test offers an id.
    EXPECT_EQ(device.deviceUniqueIdentifier.size() == 32 || device.deviceUniqueIdentifier == "n/a", true);
    EXPECT_GT(device.processorCount, 0);
    EXPECT_EQ(device.graphicsDeviceType, Engine::GraphicsDeviceType::Software);
}

TEST(FramePacer, FramesStartOneIntervalApartWithoutCatchingUp) {
    Engine::ManualClock clock;
    Engine::FramePacer pacer(clock);
    EXPECT_EQ(pacer.SecondsUntilNextFrame(), 0.0); // no target
    Application::SetTargetFrameRate(50);
    // At 50 frames per second the interval is 0.02, so the next frame is due at 0.02. The call at
    // 0.025 comes 5 ms into that frame and answers 0.015, up to the next start at 0.04.
    EXPECT_DOUBLE_EQ(pacer.SecondsUntilNextFrame(), 0.02);
    clock.Advance(0.025); // the frame took 5 ms
    EXPECT_NEAR(pacer.SecondsUntilNextFrame(), 0.015, 1e-12);
    // Moves the clock to 0.14, a tenth of a second after the frame due at 0.04. That frame starts
    // at once and the schedule restarts from there: the next is due at 0.16, so 0.015 remains at
    // 0.145. The starts missed in between are not made up.
    clock.Advance(0.015 + 0.1); // a long stall
    EXPECT_EQ(pacer.SecondsUntilNextFrame(), 0.0);
    clock.Advance(0.005);
    EXPECT_NEAR(pacer.SecondsUntilNextFrame(), 0.015, 1e-12);
}

TEST(Toast, ToastsAreLoggedRecordedAndShownTwoSecondsEachOneAfterAnother) {
    TestSupport::LogCapture log;
    Engine::ManualClock clock;
    Engine::Runtime runtime(clock);
    Engine::Toast::Show("チュートリアル中は操作出来ません。");
    Engine::Toast::Show("second");
    EXPECT_EQ(Engine::Toast::History().size(), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Toast: second"));
    struct Moment {
        double at;
        const char* showing;
    };
    // The first toast covers the time from 0 up to but not including 2, and the second from 2 up
    // to but not including 4. Showing takes the time as an argument, so the clock itself never has
    // to move.
    for (const Moment m :
         {Moment{0.0, "チュートリアル中は操作出来ません。"}, Moment{1.99, "チュートリアル中は操作出来ません。"},
          Moment{2.0, "second"}, Moment{3.99, "second"}, Moment{4.0, nullptr}}) {
        const auto showing = Engine::Toast::Showing(m.at);
        // The placeholder text turns "nothing showing" into a comparable string on both sides.
        EXPECT_EQ(showing.value_or("(none)"), m.showing ? m.showing : "(none)") << m.at;
    }
}

TEST(MemoryUsage, TheProcessHasAResidentSetWithinItsVirtualSize) {
    const auto usage = Engine::MemoryUsage::Read();
    EXPECT_GT(usage.resident, 0);
    // Resident pages are part of the mapped address space, so the virtual size can never be the
    // smaller one.
    EXPECT_GE(usage.virtualSize, usage.resident);
    EXPECT_GE(usage.heapTotal, 0);
}

} // namespace
