#pragma once
// The colours a selectable tints its target graphic with, one for each state,
// times colorMultiplier (each channel clamped to 0..1), faded over
// fadeDuration seconds of unscaled time.

#include "engine/ui/Color.h"

namespace Engine {

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    static constexpr ColorBlock defaultColorBlock() { return ColorBlock{}; }

    friend constexpr bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

} // namespace Engine
