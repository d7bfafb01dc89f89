#pragma once
// Steps frames until a condition holds, with a cap on the frames so that a wait
// that never ends fails its test instead of hanging it. Nothing here sleeps: the
// caller's step moves its own clock. Between frames the pump waits for work
// outside the frame loop (see WaitForOutsideWork), so that a test waiting on a
// server or on worker threads counts frames in which something could happen,
// and a loaded machine does not run out of frames before the work is done.

#include <type_traits>
#include <utility>

namespace TestSupport {

// Far more frames than any wait on a loopback server or on stepped game time
// needs.
inline constexpr int kFrameCap = 2'000'000;

// Blocks until a transfer in flight has something to do, for a few
// milliseconds at most; returns at once when no transfer is in flight. (A
// fixture whose code runs on a thread pool of its own waits on that pool as
// well, with ThreadPool::WaitForProgress.)
void WaitForOutsideWork();

// Checks `done` and, while it does not hold, steps one frame: `step` is either
// something with Tick() (a runtime) or a callable that steps a frame itself (to
// move a clock first). True as soon as `done` holds; false when it still does not
// after `maxFrames` frames.
template <class Step, class Done>
bool PumpUntil(Step&& step, Done&& done, int maxFrames = kFrameCap) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) {
            return true;
        }
        if (frame > 0) {
            WaitForOutsideWork();
        }
        if constexpr (std::is_invocable_v<Step&>) {
            step();
        } else {
            step.Tick();
        }
    }
    return static_cast<bool>(done());
}

} // namespace TestSupport
