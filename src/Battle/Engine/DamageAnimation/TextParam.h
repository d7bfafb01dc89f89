#pragma once
// The style of a damage number: its text colour and font size.

#include "src/Common/CustomColor.h"

#include "engine/ui/Color.h"

namespace Quarn::Battle {

struct TextParam {
    // Colour channels from 0 to 255.
    TextParam(int r, int g, int b, int a, int size) : Color(Common::Rgb(r, g, b)), Size(size) {
        Color.a = static_cast<float>(a) / 255.0f;
    }

    Engine::Color Color;
    int Size = 0;
};

} // namespace Quarn::Battle
