#pragma once
// Queries of the frame's touches (Engine::Input), by touch index: index 0 is
// the oldest finger down.
//
// Main thread only.

#include "engine/core/Vector.h"

class TouchUtil {
public:
    // The touch phases, and None for a touch that does not exist.
    enum class TouchInfo : int { None = -1, Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

    TouchUtil() = delete;

    static int GetTouchCount();
    // None when `no` is not the index of a current touch.
    static TouchInfo GetTouchInfo(int no);
    static bool IsTouch() { return GetTouchInfo(0) != TouchInfo::None; }
    static bool IsTouchDown() { return GetTouchInfo(0) == TouchInfo::Began; }
    static bool IsTouchUp() { return GetTouchInfo(0) == TouchInfo::Ended; }
    // Screen pixels. The caller makes sure the touch exists (an index outside
    // the touches throws ArgumentOutOfRangeException).
    static Engine::Vector2 GetTouchPosition(int no);
    // The touch's screen position at depth 0, mapped to the world by the main
    // camera: its x and y. Without a main camera the screen position itself
    // (logged once).
    static Engine::Vector2 GetTouchWorldPosition(int no);
};
