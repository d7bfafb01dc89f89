#pragma once
// Mapping screen points onto UI rectangles. Screen points are pixels with the
// origin at the screen's lower-left corner. `camera` is the camera that draws
// the rectangle's canvas (Canvas::renderingCamera()); null for a canvas drawn
// straight on the screen, where world x and y are screen pixels. Main thread
// only.

#include "engine/core/Vector.h"

namespace Engine {

class Camera;
class RectTransform;

class RectTransformUtility final {
public:
    RectTransformUtility() = delete;

    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
    // Where the ray through the screen point meets the rectangle's plane:
    // false (and `world` unchanged) when it runs parallel to the plane.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                                   Vector3& world);
    // The same in the rectangle's local space (its pivot at the origin).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                                   Vector2& local);
    // Whether the screen point falls inside the rectangle (edges included).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera);
};

} // namespace Engine
