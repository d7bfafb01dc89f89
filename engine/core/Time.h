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
// Outside a live runtime every reading is 0 and the setters do nothing.

#include <cstdint>

namespace Engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    // Throws ArgumentOutOfRangeException for a negative or non-finite scale.
    static void SetTimeScale(float scale);
    // Frames ticked so far; 1 during the first Tick.
    static std::int64_t FrameCount();
    static double RealtimeSinceStartup();
    // Scaled seconds since start-up, as of the current frame.
    static double GetTime();
    static double UnscaledTime();
    static float MaximumDeltaTime();
    // Throws ArgumentOutOfRangeException unless positive.
    static void SetMaximumDeltaTime(float seconds);
};

} // namespace Engine
