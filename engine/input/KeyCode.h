#pragma once
// The keys the client reads. Escape is the back key of a phone (the host maps
// it so); the others serve text entry.

namespace Engine {

enum class KeyCode {
    None = 0,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    Home,
    End,
};

// The number of key codes, for tables indexed by them.
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::End) + 1;

} // namespace Engine
