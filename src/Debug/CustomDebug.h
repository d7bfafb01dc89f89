#pragma once
// The coloured debug log: a line of the engine log wrapped in a colour tag,
// "<color=#RRGGBBAA>text</color>", the colour as RGBA hexadecimal. It never
// fails on its own account.

#include "engine/ui/Color.h"

#include <string>
#include <string_view>

class CustomDebug {
public:
    CustomDebug() = delete;

    static constexpr Engine::Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Engine::Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }

    static void Log(std::string_view logText, Engine::Color color);
    // "RRGGBBAA": each channel clamped to 0 .. 1 and rounded to 0 .. 255.
    static std::string ToRgbaHex(Engine::Color color);
};
