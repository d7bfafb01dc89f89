#pragma once
// The frame clock behind the frame-driven streams (timers, intervals, the
// every-frame stream, value watches, throttling).
//
// The engine's frame loop calls Pump once per frame, after the updates and the
// routines, with the frame's scaled and unscaled delta; a runtime that shuts
// down calls Reset, which drops every pending frame subscription without
// calling it and sets the clock back to zero. Tests drive the clock by calling
// Pump by hand. Main thread only.
//
// The frame sources of Observable<> (Timer, Interval, TimerFrame, EveryUpdate,
// ObserveEveryValueChanged) count the frames after the one they were made in:
// made during frame N, before or inside the Pump that ends it, they first act
// at the Pump of frame N + 1. So a timer measures from the current frame's
// time, as a routine's wait does, and a one-frame timer fires in the next
// frame, after that frame's Start and Update calls.

#include "engine/rx/Disposable.h"

#include <functional>

namespace Rx {

class FrameClock {
public:
    static void Pump(float deltaTime, float unscaledDeltaTime);
    static void Reset();

    // Pumps since start-up or the last Reset.
    static long FrameCount();
    // The frame in progress: during a Pump, the one it ends (FrameCount());
    // between Pumps, the one the next Pump will end (FrameCount() + 1).
    static long CurrentFrame();
    // Seconds pumped since start-up or the last Reset, scaled and unscaled.
    static double Time();
    static double UnscaledTime();
    // The deltas of the latest Pump (0 before the first).
    static float DeltaTime();
    static float UnscaledDeltaTime();

    // Calls onFrame once per Pump until the handle is disposed or the clock is
    // Reset. A subscription made during a Pump is first called by the next one.
    // A callback that throws is detached and its error logged; it never
    // unwinds through the frame loop.
    static Disposable Subscribe(std::function<void()> onFrame);
};

} // namespace Rx
