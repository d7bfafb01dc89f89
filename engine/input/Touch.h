#pragma once
// One finger on the screen as the frame sees it. Positions are screen pixels,
// (0, 0) the lower-left corner, y growing upwards.

#include "engine/core/Vector.h"

namespace Engine {

// Each touch changes phase at most once a frame: Began in the frame it comes
// down, Moved or Stationary while it stays, Ended (lifted) or Canceled (taken
// away by the system) in its last frame.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    // The id the source gave the finger; kept for as long as the finger stays.
    int fingerId = 0;
    Vector2 position{};
    // The movement since the previous frame; zero in the frame it began.
    Vector2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

} // namespace Engine
