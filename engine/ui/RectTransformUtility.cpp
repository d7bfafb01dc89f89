/*
 * Maps screen points onto a UI rectangle by casting a ray and finding where it meets the
 * rectangle's plane. The three tests build on each other: containment asks for the local point,
 * which asks for the world point, and a miss at the plane passes up through both as false.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine {

namespace {

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

} // namespace

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) {
        return world.xy();
    }
    return camera->WorldToScreenPoint(world).xy();
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector3& world) {
    Vector3 origin{screen.x, screen.y, 0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    if (camera) {
        camera->ScreenPointToRay(screen, origin, direction);
    }
    // The plane through the rectangle's pivot, normal to its local x and y.
    const Vector3 pivot = rect.TransformPoint({0.0f, 0.0f, 0.0f});
    const Vector3 normal =
        Cross(rect.TransformPoint({1.0f, 0.0f, 0.0f}) - pivot, rect.TransformPoint({0.0f, 1.0f, 0.0f}) - pivot);
    const float facing = Dot(normal, direction);
    // The normal keeps its unscaled length, so this also catches a rectangle scaled to zero on an
    // axis, before the division below.
    if (std::fabs(facing) < 1e-12f) {
        return false;
    }
    // The distance may be negative, so a plane behind the ray's origin still counts: without a
    // camera, an unrotated rectangle at z −5 gives −5.
    const float distance = Dot(normal, pivot - origin) / facing;
    world = origin + direction * distance;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) {
        return false;
    }
    local = rect.InverseTransformPoint(world).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) {
        return false;
    }
    const Rect r = rect.rect();
    // Both sides are in local space, so rotation and scale are already undone in the point.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

} // namespace Engine
