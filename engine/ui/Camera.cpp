/*
 * Finds the main camera and converts points between world, viewport and screen space. World and
 * viewport points convert through the object's transform and the view's half extents at the
 * point's depth; viewport and screen points convert through pixelRect. The direct world and screen
 * conversions chain these two steps, and z passes through the screen step unchanged.
 */
#include "engine/ui/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"

#include <cmath>
#include <numbers>

namespace Engine {

namespace {

// Keeps the perspective half height above zero for a point level with the camera, which
// WorldToViewportPoint divides by.
constexpr float kSmallestDistance = 1e-6f;

Vector3 Normalised(Vector3 v) {
    const float length = v.Magnitude();
    return length > 0.0f ? v / length : Vector3{0.0f, 0.0f, 1.0f};
}

} // namespace

// Search order decides between several candidates, not depth; the handle is empty when none is
// enabled.
Handle<Camera> Camera::main() {
    for (const Handle<GameObject>& object : GameObject::FindGameObjectsWithTag(kMainCameraTag)) {
        for (const Handle<Camera>& camera : object->GetComponents<Camera>()) {
            if (camera->isActiveAndEnabled()) {
                return camera;
            }
        }
    }
    return {};
}

// A viewport half as wide as a 1920 x 1080 screen gives 960 / 1080, about 0.89; one without height
// gives 1.
float Camera::aspect() const {
    if (m_aspect) {
        return *m_aspect;
    }
    const Rect pixels = pixelRect();
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Rect Camera::pixelRect() const {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    return {m_rect.x * w, m_rect.y * h, m_rect.width * w, m_rect.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

// Orthographic views ignore the distance. In perspective, 60 degrees at distance 10 gives 10 *
// tan(30°), about 5.77. The sign is dropped, so a point behind the camera is not mirrored and only
// its negative z tells it apart.
float Camera::HalfHeightAt(float distance) const {
    if (m_orthographic) {
        return m_orthographicSize;
    }
    const float d = std::max(std::fabs(distance), kSmallestDistance);
    return d * std::tan(m_fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = transform()->InverseTransformPoint(world);
    const float halfHeight = HalfHeightAt(local.z);
    const float halfWidth = halfHeight * aspect();
    // With a half width of 10, a local x of 5 becomes 5 / 20 + 0.5 = 0.75; the view's centre is
    // 0.5.
    const float x = halfWidth != 0.0f ? local.x / (2.0f * halfWidth) + 0.5f : 0.5f;
    const float y = halfHeight != 0.0f ? local.y / (2.0f * halfHeight) + 0.5f : 0.5f;
    return {x, y, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float halfHeight = HalfHeightAt(viewport.z);
    const float halfWidth = halfHeight * aspect();
    const Vector3 local{(viewport.x - 0.5f) * 2.0f * halfWidth, (viewport.y - 0.5f) * 2.0f * halfHeight, viewport.z};
    return transform()->TransformPoint(local);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect pixels = pixelRect();
    const float x = pixels.width != 0.0f ? (screen.x - pixels.x) / pixels.width : 0.0f;
    const float y = pixels.height != 0.0f ? (screen.y - pixels.y) / pixels.height : 0.0f;
    return {x, y, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// Orthographic rays are all parallel to local +z, and subtracting the position leaves only that
// direction. Perspective rays fan out from the camera's position through the point on the near
// plane.
void Camera::ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const {
    origin = ScreenToWorldPoint({screen.x, screen.y, m_near});
    if (m_orthographic) {
        direction = Normalised(transform()->TransformPoint({0.0f, 0.0f, 1.0f}) - transform()->position());
    } else {
        direction = Normalised(origin - transform()->position());
    }
}

} // namespace Engine
