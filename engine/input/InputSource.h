#pragma once
// Where the input of the frames comes from: a queue of raw events that the
// host fills from its window (a mouse as finger 0, the Escape key as the back
// key) and tests script. Input takes the queued events at the start of each
// frame (see Input.h), so events queued between two frames all belong to the
// next one, in the order they were queued.
//
//   auto source = std::make_shared<Engine::InputSource>();
//   Engine::Input::SetSource(source);
//   source->Press(0, {100, 200});
//   runtime.Tick();                       // touch 0 Began at (100, 200)
//   source->Move(0, {130, 200});
//   runtime.Tick();                       // Moved, delta (30, 0)
//   source->Release(0);
//   runtime.Tick();                       // Ended
//
// Main thread only.

#include "engine/core/Vector.h"
#include "engine/input/KeyCode.h"

#include <string>
#include <vector>

namespace Engine {

struct InputEvent {
    enum class Kind { Press, Move, Release, Cancel, KeyDown, KeyUp, Text, Scroll };
    Kind kind = Kind::Press;
    int fingerId = 0;            // Press, Move, Release, Cancel
    Vector2 position{};          // Press, Move
    KeyCode key = KeyCode::None; // KeyDown, KeyUp
    std::string text;            // Text: UTF-8
};

class InputSource {
public:
    // A finger comes down, moves to a position, is lifted, or is taken away.
    void Press(int fingerId, Vector2 position);
    void Move(int fingerId, Vector2 position);
    void Release(int fingerId);
    void Cancel(int fingerId);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // Text typed on the keyboard, UTF-8.
    void TypeText(std::string text);
    // The scroll wheel (or a two-finger scroll of a pad) moved; y up.
    void Scroll(Vector2 delta);

    // The queued events, oldest first; the queue is empty afterwards.
    std::vector<InputEvent> TakeEvents();
    bool Empty() const noexcept { return m_events.empty(); }

private:
    std::vector<InputEvent> m_events;
};

} // namespace Engine
