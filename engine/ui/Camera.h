#pragma once
// A camera as data and math: what part of the world it shows and where on the
// screen. Nothing is drawn here; the renderer reads it, and the interface code
// maps points between the world, the viewport and the screen with it.
//
// The camera looks along its object's local +z axis, its local +y up. An
// orthographic camera shows 2 × orthographicSize world units of height and
// aspect times that of width; a perspective one a vertical field of view in
// degrees. The viewport rectangle (rect) is in fractions of the screen, (0, 0)
// lower left; pixelRect is that rectangle in screen pixels. The aspect follows
// pixelRect's width over height until SetAspect fixes it. Cameras with a
// higher depth are drawn later (on top).
//
// Points: screen points are pixels with the origin at the screen's lower-left
// corner, viewport points fractions of the camera's rectangle; both carry in z
// the distance along the camera's view direction, in world units.
// main() is the first enabled camera on an active object tagged "MainCamera".
//
// Clearing: before it draws, a camera clears its pixel rectangle to its
// background colour (SolidColor, the default, opaque black), or only what
// it keeps beside the colours (Depth: the stencil), or nothing at all.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"
#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"

#include <optional>

namespace Engine {

class Camera final : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    enum class ClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

    static Handle<Camera> main();

    bool orthographic() const noexcept { return m_orthographic; }
    void SetOrthographic(bool value) noexcept { m_orthographic = value; }
    // 5 by default.
    float orthographicSize() const noexcept { return m_orthographicSize; }
    void SetOrthographicSize(float value) noexcept { m_orthographicSize = value; }
    // Vertical, in degrees; 60 by default.
    float fieldOfView() const noexcept { return m_fieldOfView; }
    void SetFieldOfView(float value) noexcept { m_fieldOfView = value; }
    float nearClipPlane() const noexcept { return m_near; }
    void SetNearClipPlane(float value) noexcept { m_near = value; }
    float farClipPlane() const noexcept { return m_far; }
    void SetFarClipPlane(float value) noexcept { m_far = value; }
    float depth() const noexcept { return m_depth; }
    void SetDepth(float value) noexcept { m_depth = value; }

    ClearFlags clearFlags() const noexcept { return m_clearFlags; }
    void SetClearFlags(ClearFlags value) noexcept { m_clearFlags = value; }
    Color backgroundColor() const noexcept { return m_backgroundColor; }
    void SetBackgroundColor(Color value) noexcept { m_backgroundColor = value; }

    float aspect() const;
    void SetAspect(float value) noexcept { m_aspect = value; }
    void ResetAspect() noexcept { m_aspect.reset(); }

    // The viewport rectangle, (0, 0, 1, 1) by default.
    Rect rect() const noexcept { return m_rect; }
    void SetRect(Rect value) noexcept { m_rect = value; }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // The ray through a screen point, from the near plane away from the
    // camera: its world origin and its unit direction.
    void ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const;

private:
    // Half the height of the view at a distance along the view direction.
    float HalfHeightAt(float distance) const;

    bool m_orthographic = true;
    float m_orthographicSize = 5.0f;
    float m_fieldOfView = 60.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    float m_depth = 0.0f;
    std::optional<float> m_aspect;
    Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
    ClearFlags m_clearFlags = ClearFlags::SolidColor;
    Color m_backgroundColor = Color::black();
};

} // namespace Engine
