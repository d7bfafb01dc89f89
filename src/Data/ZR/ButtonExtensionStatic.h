#pragma once
// Colour-block helpers for buttons.

#include "engine/ui/Button.h"
#include "engine/ui/Color.h"

namespace ZR {

class ButtonExtensionStatic {
public:
    ButtonExtensionStatic() = delete;

    // `color` becomes the normal, highlighted, pressed and selected colour; the
    // disabled colour, the multiplier and the fade duration stay.
    static void SetSameColors(Engine::Button& self, Engine::Color color);
};

} // namespace ZR
