#pragma once
// Helpers over UI rectangles: moving a rectangle's pivot or anchors without
// moving the rectangle, and setting one component of its anchored position or
// size delta. Main thread only.

#include "engine/core/Vector.h"

namespace Engine {
class RectTransform;
} // namespace Engine

class RectTransformExtensions {
public:
    RectTransformExtensions() = delete;

    // Sets the pivot and adds sizeDelta ⊙ (target − old pivot) to the anchored
    // position, which keeps the rectangle where it was.
    static void SetPivotWithKeepingPosition(Engine::RectTransform& rectTransform, Engine::Vector2 targetPivot);
    static void SetPivotWithKeepingPosition(Engine::RectTransform& rectTransform, float x, float y);

    // Both anchors to the one point, keeping the corners where they are.
    static void SetAnchorWithKeepingPosition(Engine::RectTransform& rectTransform, Engine::Vector2 targetAnchor);
    static void SetAnchorWithKeepingPosition(Engine::RectTransform& rectTransform, float x, float y);
    // Sets both anchors and changes the size delta and anchored position by the
    // anchors' moves through the parent's size, so that the corners stay where
    // they were in the parent. The parent must be a rectangle: without one the
    // error "Parent cannot find." is logged and nothing changes.
    static void SetAnchorWithKeepingPosition(Engine::RectTransform& rectTransform, Engine::Vector2 targetMinAnchor,
                                             Engine::Vector2 targetMaxAnchor);
    static void SetAnchorWithKeepingPosition(Engine::RectTransform& rectTransform, float minX, float minY, float maxX,
                                             float maxY);
};
