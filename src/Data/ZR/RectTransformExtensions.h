#pragma once
// One-axis setters of a rectangle.

#include "engine/ui/RectTransform.h"

namespace ZR {

class RectTransformExtensions {
public:
    RectTransformExtensions() = delete;

    // The anchored position becomes (newPos, its old y).
    static void SetAnchoredPositionX(Engine::RectTransform& trans, float newPos);
    // The size difference to the anchors becomes (newSize, its old height).
    static void SetSizeDeltaWidth(Engine::RectTransform& trans, float newSize);
};

} // namespace ZR
