/*
 * Pushes made-up SDL window events through a real WindowHost and checks how Application's pause
 * state follows them. The fixture opens a small window, drains what opening it queued and only
 * then subscribes to the pause notifications, so `told` holds just the changes a test causes.
 * Events queues its events in order and pumps them in one go, after which the tests compare
 * IsPaused with that history.
 */
#include "engine/host/WindowHost.h"
#include "engine/services/Application.h"
#include "engine/ui/Screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

// A window under SDL's dummy driver; SDL_VIDEODRIVER is put back afterwards.
class WindowFocusTest : public ::testing::Test {
protected:
    WindowFocusTest() {
        if (const char* value = std::getenv("SDL_VIDEODRIVER")) {
            m_savedDriver = value;
        }
        // SDL picks its driver when video starts, so this has to come before Open.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Screen::SetResolution(32, 32, true);
        auto opened = WindowHost::Open();
        if (!opened.host) {
            // gtest's fatal assertions return from the function and cannot be used in a
            // constructor; a throw fails the test before its body runs.
            throw std::runtime_error(opened.error);
        }
        m_host = std::move(opened.host);
        // Whatever the driver says of the new window itself.
        m_host->PumpEvents();
        m_subscription = Application::OnApplicationPause().Subscribe([this](bool paused) { told.push_back(paused); });
    }
    ~WindowFocusTest() override {
        // The callback holds `this`, so it is dropped before anything else goes; the window goes
        // before SDL_Quit ends the library under it.
        m_subscription.Dispose();
        m_host.reset();
        SDL_Quit();
        if (m_savedDriver) {
            setenv("SDL_VIDEODRIVER", m_savedDriver->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

    void Events(std::initializer_list<Uint8> which) {
        for (const Uint8 event : which) {
            SDL_Event pushed{};
            pushed.type = SDL_WINDOWEVENT;
            pushed.window.event = event;
            // SDL returns 1 only for an event it queued: 0 means filtered out, a negative value an
            // error.
            ASSERT_EQ(SDL_PushEvent(&pushed), 1) << SDL_GetError();
        }
        m_host->PumpEvents();
    }

    std::vector<bool> told;

private:
    std::optional<std::string> m_savedDriver;
    std::unique_ptr<WindowHost> m_host;
    Rx::Disposable m_subscription;
};

TEST_F(WindowFocusTest, LosingAndRegainingTheFocusPausesAndResumes) {
    EXPECT_FALSE(Application::IsPaused());
    Events({SDL_WINDOWEVENT_FOCUS_LOST});
    EXPECT_TRUE(Application::IsPaused());
    Events({SDL_WINDOWEVENT_FOCUS_GAINED});
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(WindowFocusTest, AMinimisedWindowStaysPausedUntilRestoredAndFocused) {
    // Minimising takes the focus too; each is told once.
    Events({SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST});
    EXPECT_EQ(told, (std::vector<bool>{true}));
    // The focus alone does not bring a minimised window back.
    Events({SDL_WINDOWEVENT_FOCUS_GAINED});
    EXPECT_TRUE(Application::IsPaused());
    // The focus came back in the step before, so the restore is what lifts the pause and adds the
    // single false.
    Events({SDL_WINDOWEVENT_RESTORED});
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

} // namespace
