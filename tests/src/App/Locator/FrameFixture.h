#pragma once
// A live engine runtime on a manual clock, stepped frame by frame, with the
// log captured; the app-wide locator is removed after each test.

#include "src/App/Locator/Locator.h"
#include "src/App/ServiceLocator/ServiceLocatorProvider.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace AppLocatorTest {

class FrameFixture : public ::testing::Test {
protected:
    FrameFixture() : m_runtime(std::make_unique<Engine::Runtime>(m_clock)) {}

    ~FrameFixture() override {
        while (auto locator = ServiceLocator::ServiceLocatorProvider::Resolve<App::Locator>()) {
            locator->Dispose();
        }
        m_runtime.reset();
    }

    // One frame of `seconds` on the manual clock.
    void Step(double seconds = 1.0 / 60.0) {
        m_clock.Advance(seconds);
        m_runtime->Tick();
    }

    // A scene whose builder runs `build` (it makes the scene's objects).
    static void AddScene(const std::string& name, std::function<void()> build = {}) {
        Engine::SceneManager::RegisterScene(name, [build = std::move(build)](Engine::Scene) {
            if (build) {
                build();
            }
        });
    }

    // Loads a scene in single mode; the load completes within the next frame.
    void LoadScene(const std::string& name) {
        Engine::SceneManager::LoadScene(name);
        Step();
    }

    TestSupport::LogCapture m_log;
    Engine::ManualClock m_clock;
    std::unique_ptr<Engine::Runtime> m_runtime;
};

} // namespace AppLocatorTest
