#pragma once
// The root of a UI tree: the object whose rectangle the interface is laid out
// in. Nothing is drawn here; the canvas carries what the renderer and the
// interface code read of it.
//
// Render modes (of the root canvas; a nested canvas follows its root):
//   ScreenSpaceOverlay  drawn straight on the screen, on top of every camera.
//                       The root's rectangle covers the screen: its size is the
//                       screen's size over the scale factor, its local scale
//                       the scale factor, its centre the screen's centre, so
//                       world units are screen pixels.
//   ScreenSpaceCamera   drawn by worldCamera at planeDistance in front of it,
//                       filling its view (sized from the camera's pixel
//                       rectangle over the scale factor); without a camera it
//                       is placed as an overlay.
//   WorldSpace          a rectangle in the world, placed by its transform.
// The screen-space roots place themselves when they wake, when a setting
// above changes, once a frame (following the screen's size) and on
// ForceUpdateCanvases().
//
// Order: canvases are drawn (and hit by the pointer) in ascending sorting
// order, a higher one on top. A nested canvas shares its root's order unless
// it overrides sorting. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Rect.h"

#include <cstdint>

namespace Engine {

class Camera;
class GameObject;
class RectTransform;
class Transform;

class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    RenderMode renderMode() const;
    void SetRenderMode(RenderMode value);
    // The camera of the camera and world modes; null by default.
    Handle<Camera> worldCamera() const noexcept { return m_worldCamera; }
    void SetWorldCamera(const Handle<Camera>& value);
    // World units from the camera in camera mode; 100 by default.
    float planeDistance() const noexcept { return m_planeDistance; }
    void SetPlaneDistance(float value);

    // Screen pixels per canvas unit; a nested canvas uses its root's.
    float scaleFactor() const;
    void SetScaleFactor(float value);

    int sortingOrder() const;
    void SetSortingOrder(int value) noexcept { m_sortingOrder = value; }
    bool overrideSorting() const noexcept { return m_overrideSorting; }
    void SetOverrideSorting(bool value) noexcept { m_overrideSorting = value; }

    bool isRootCanvas() const;
    // The outermost enabled canvas at or above this one (itself when root).
    Handle<Canvas> rootCanvas() const;

    // The screen area it is drawn in, in pixels: the screen for an overlay,
    // the camera's pixel rectangle when a camera draws it.
    Rect pixelRect() const;
    // The camera that maps its points to the screen: null for an overlay (and
    // a camera mode without camera); for world space, worldCamera or else the
    // main camera.
    Handle<Camera> renderingCamera() const;

    // The nearest enabled canvas at or above `object` (or a transform's
    // object); null when there is none.
    static Handle<Canvas> FindNearestCanvas(const GameObject& object);
    static Handle<Canvas> FindNearestCanvas(const Transform& transform);

    // Places every screen-space root canvas now (after a resolution change or
    // a scaler's new factor), as the frame would.
    static void ForceUpdateCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    friend class CanvasScaler;

    // A root in a screen-space mode takes the screen (or camera) rectangle.
    void Place();
    // The rectangle of its object (null when its transform is none), as kept
    // under the hierarchy generation: found again only once it moved.
    RectTransform* KeptRect();
    // isRootCanvas() read through the kept rectangle: an object without a
    // parent has no canvas above it, so only a nested object looks.
    bool IsRootNow();

    // The rectangle of its object as found under the hierarchy generation
    // kept beside it (0: not found yet). While the generation stands, the
    // object's transform was not replaced and nothing was deleted, so the
    // rectangle found then is still the object's.
    RectTransform* m_rect = nullptr;
    std::uint64_t m_rectGeneration = 0;
    // What a placement without a camera read when it found the rectangle as
    // it would leave it, writing nothing: while the same rectangle, screen
    // and factor meet the same counts of its geometry and world placement,
    // placing it again would find the same. Empty (no rectangle) otherwise.
    struct QuietPlacement {
        const RectTransform* rect = nullptr;
        std::uint32_t widthBits = 0;
        std::uint32_t heightBits = 0;
        std::uint32_t scaleBits = 0;
        std::uint64_t geometryChanges = 0;
        std::uint64_t placementVersion = 0;
        bool operator==(const QuietPlacement&) const = default;
    };
    QuietPlacement m_quiet;
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> m_worldCamera;
    float m_planeDistance = 100.0f;
    float m_scaleFactor = 1.0f;
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
};

} // namespace Engine
