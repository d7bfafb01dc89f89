#pragma once
// A live runtime on a manual clock, stepped by hand, for the tests of the App
// helpers that read frame and real time.

#include "engine/core/Runtime.h"

#include <memory>
#include <string>
#include <utility>

namespace AppTest {

class ManualRuntime {
public:
    explicit ManualRuntime(std::string resourcesRoot = {}) {
        auto clock = std::make_unique<Engine::ManualClock>();
        m_clock = clock.get();
        m_runtime =
            std::make_unique<Engine::Runtime>(std::move(clock), Engine::RuntimeOptions{std::move(resourcesRoot)});
    }

    // One frame of `seconds` of real time.
    void Step(double seconds) {
        m_clock->Advance(seconds);
        m_runtime->Tick();
    }
    void Steps(int frames, double seconds) {
        for (int i = 0; i < frames; ++i) Step(seconds);
    }
    // Moves real time without running a frame.
    void Advance(double seconds) { m_clock->Advance(seconds); }

    Engine::Runtime& Runtime() { return *m_runtime; }

private:
    Engine::ManualClock* m_clock = nullptr;
    std::unique_ptr<Engine::Runtime> m_runtime;
};

} // namespace AppTest
