#pragma once
// The input state of the current frame: touches, the primary pointer, keys and
// typed text.
//
// The state is taken from an InputSource at the start of each frame, before
// anything else of the frame runs (Runtime::AddFrameStartHook), and stays the
// same for the whole frame. Set the source after the runtime is made; a new
// runtime needs it set again. Without a source there are no touches and no
// keys.
//
// Frame rules:
// - Touches are listed oldest first. A touch that ends (Ended or Canceled) is
//   listed in that frame with its last position and is gone in the next.
// - A touch changes phase at most once a frame. An event that would change it
//   a second time (a press and release queued between the same two frames, a
//   release right after a press) waits for the next frame, with everything
//   queued after it for that finger, so a quick tap is one Began frame and one
//   Ended frame. Several moves in one frame add up to one Moved.
// - The same holds for keys: a key pressed and released between two frames is
//   down (and held) in one frame and up in the next.
// - A press for a finger already down counts as a move; moves and releases of
//   a finger that is not down, and positions that are not finite, are dropped;
//   invalid UTF-8 in typed text becomes replacement characters (the first
//   such event of a run is logged).
// - The primary pointer is the oldest touch: down in the frame it began, held
//   while it is listed and not ending, up in the frame it ends.
//
// Main thread only.

#include "engine/core/Vector.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class InputSource;

class Input {
public:
    // Reads `source` from the next frame on, in place of any other; a null
    // source stops reading and clears the state. Throws
    // InvalidOperationException when no runtime is live (and source is set).
    static void SetSource(std::shared_ptr<InputSource> source);
    static const std::shared_ptr<InputSource>& Source();

    static int touchCount();
    // Throws ArgumentOutOfRangeException outside 0 .. touchCount() - 1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool PrimaryPointerDown();
    static bool PrimaryPointerHeld();
    static bool PrimaryPointerUp();
    // Where the primary pointer is (or was last).
    static Vector2 PrimaryPointerPosition();

    // Held this frame; went down this frame; went up this frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // The scroll wheel's movement since the previous frame (y up).
    static Vector2 scrollDelta();

    // The text typed since the previous frame, UTF-8 (invalid bytes replaced).
    static const std::string& inputString();

    // Reads one frame from the source now; the frame-start hook calls it.
    static void ReadFrame();
};

} // namespace Engine
