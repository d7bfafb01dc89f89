#pragma once
// Paces a loop on the real clock to Application::TargetFrameRate(): after each
// frame the loop waits until the next frame is due, frames starting 1/rate
// seconds apart. A loop that falls behind starts its next frame at once and
// counts on from there, without a burst of frames to catch up. With no target
// (a rate of 0 or less) nothing is waited for.
//
//   Engine::FramePacer pacer(clock);
//   while (running) { runtime.Tick(); pacer.WaitForNextFrame(); }
//
// Main thread only.

#include "engine/core/Clock.h"

#include <optional>

namespace Engine {

class FramePacer {
public:
    explicit FramePacer(IClock& clock) : m_clock(clock) {}

    // Seconds from now until the next frame is due, moving the schedule on by
    // one frame.
    double SecondsUntilNextFrame();
    // The same, waited out.
    void WaitForNextFrame();

private:
    IClock& m_clock;
    std::optional<double> m_next;
    int m_rate = 0;
};

} // namespace Engine
