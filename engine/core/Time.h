#pragma once
// Frame time of the live runtime.
//
// At the start of each Runtime::Tick the runtime reads its clock: the
// unscaled delta is the clock's advance since the previous tick (since the
// runtime started, for the first one). The scaled delta is that advance
// clamped to MaximumDeltaTime (1/3 s unless changed; a long stall then does
// not make the game jump) times TimeScale. The unscaled delta is not clamped.
// GetTime() and UnscaledTime() add up the frames' deltas;
// RealtimeSinceStartup() reads the clock at the moment of the call.
//
// Fixed steps: a second clock, FixedTime(), follows the scaled time in steps
// of FixedDeltaTime() (0.02 s unless changed). Each frame, after Start, the
// runtime runs one fixed step (FixedUpdate, then the routines waiting for
// WaitForFixedUpdate) for as long as the fixed clock plus one step stays at
// or behind GetTime(): none when the frame is shorter than what the fixed
// clock lags, several to catch up after a long one. The scaled delta is
// bounded by MaximumDeltaTime, and so is the catching up; a time scale of 0
// runs none. During a fixed step DeltaTime() reads the fixed step and
// GetTime() the fixed clock.
// Outside a live runtime every reading is 0 and the setters do nothing.

#include <cstdint>

namespace Engine {

namespace Detail {
// What DeltaTime answers: the live runtime's fixed step during a fixed step,
// its frame's scaled delta otherwise, 0 while no runtime is live. The runtime
// writes it whenever one of those changes, so that the read, which the
// frame's callbacks make many times, is inline.
extern float g_deltaTime;
// What FrameCount answers, written by the live runtime as each frame begins
// (0 while none is live), so that the read is inline too.
extern std::int64_t g_frameCount;
} // namespace Detail

class Time {
public:
    static float DeltaTime() { return Detail::g_deltaTime; }
    static float UnscaledDeltaTime();
    static float TimeScale();
    // Throws ArgumentOutOfRangeException for a negative or non-finite scale.
    static void SetTimeScale(float scale);
    // Frames ticked so far; 1 during the first Tick.
    static std::int64_t FrameCount() { return Detail::g_frameCount; }
    static double RealtimeSinceStartup();
    // Scaled seconds since start-up, as of the current frame.
    static double GetTime();
    static double UnscaledTime();
    static float MaximumDeltaTime();
    // Throws ArgumentOutOfRangeException unless positive.
    static void SetMaximumDeltaTime(float seconds);
    // The fixed step in scaled seconds; 0.02 outside a live runtime.
    static float FixedDeltaTime();
    // Takes effect from the next fixed step. Throws ArgumentOutOfRangeException
    // below 0.0001 s or for a non-finite value.
    static void SetFixedDeltaTime(float seconds);
    // Scaled time of the latest fixed step.
    static double FixedTime();
};

} // namespace Engine
