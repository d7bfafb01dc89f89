/*
 * Turns the target frame rate into waits by remembering the moment the next frame is due.
 */
#include "engine/services/FramePacer.h"

#include "engine/services/Application.h"

#include <chrono>
#include <thread>

namespace Engine {

double FramePacer::SecondsUntilNextFrame() {
    const int rate = Application::TargetFrameRate();
    const double now = m_clock.Now();
    if (rate <= 0) {
        m_next.reset();
        return 0.0;
    }
    const double interval = 1.0 / rate;
    if (!m_next || rate != m_rate) {
        m_next = now + interval;
    } else {
        *m_next += interval;
        // At rate 50 with a frame due at 1.00, the next is due at 1.02; asked at 1.05, it moves to
        // 1.05 and the wait is 0.
        if (*m_next < now) *m_next = now;
    }
    m_rate = rate;
    return *m_next - now;
}

void FramePacer::WaitForNextFrame() {
    const double seconds = SecondsUntilNextFrame();
    if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace Engine
