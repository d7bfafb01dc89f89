#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/detail/HierarchyGeneration.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace Engine {

namespace {

// The nearest enabled canvas strictly above `object`.
Handle<Canvas> CanvasAbove(const GameObject& object) {
    // The search starts at the parent, so canvases on the object itself are left out; an object
    // without a parent gives a null handle.
    const Transform* parent = object.GetTransform().parentTransform();
    return parent ? Canvas::FindNearestCanvas(*parent) : Handle<Canvas>();
}

} // namespace

Handle<Canvas> Canvas::FindNearestCanvas(const Transform& transform) {
    return FindNearestCanvas(*transform.gameObject());
}

Handle<Canvas> Canvas::FindNearestCanvas(const GameObject& object) {
    // An object whose canvases are all disabled is passed over and the climb goes on to its
    // parent.
    for (Handle<Transform> at = object.transform(); at; at = at->parent()) {
        for (const Handle<Canvas>& canvas : at->GetComponents<Canvas>()) {
            if (canvas->isActiveAndEnabled()) {
                return canvas;
            }
        }
    }
    return {};
}

// A disabled canvas above does not count, so disabling an outer canvas can turn a nested one into
// a root.
bool Canvas::isRootCanvas() const { return !CanvasAbove(*gameObject()); }

Handle<Canvas> Canvas::rootCanvas() const {
    Handle<Canvas> root(const_cast<Canvas*>(this));
    // Each step looks strictly above the last canvas found, so the loop moves up every time and
    // stops at the outermost enabled one.
    while (Handle<Canvas> above = CanvasAbove(*root->gameObject())) {
        root = above;
    }
    return root;
}

Canvas::RenderMode Canvas::renderMode() const {
    const Handle<Canvas> root = rootCanvas();
    return root.Get() == this ? m_renderMode : root->m_renderMode;
}

void Canvas::SetRenderMode(RenderMode value) {
    // Stored even on a nested canvas, where renderMode() goes on reporting the root's mode; the
    // stored value counts once this canvas is itself a root.
    m_renderMode = value;
    Place();
}

void Canvas::SetWorldCamera(const Handle<Camera>& value) {
    m_worldCamera = value;
    Place();
}

void Canvas::SetPlaneDistance(float value) {
    m_planeDistance = value;
    Place();
}

float Canvas::scaleFactor() const {
    // Most canvases asked are roots: one look above tells.
    const Handle<Canvas> above = CanvasAbove(*gameObject());
    return above ? above->rootCanvas()->m_scaleFactor : m_scaleFactor;
}

void Canvas::SetScaleFactor(float value) {
    // A zero or negative factor would make the rectangle infinite or mirrored.
    m_scaleFactor = value > 0.0f && std::isfinite(value) ? value : 1.0f;
    Place();
}

// Climbs canvas by canvas until one overrides sorting, else ends with the root's order. With a
// root at 0 and an overriding panel at 5, a plain canvas inside the panel gets 5.
int Canvas::sortingOrder() const {
    if (m_overrideSorting) {
        return m_sortingOrder;
    }
    const Handle<Canvas> above = CanvasAbove(*gameObject());
    return above ? above->sortingOrder() : m_sortingOrder;
}

Handle<Camera> Canvas::renderingCamera() const {
    const Handle<Canvas> root = rootCanvas();
    switch (root->m_renderMode) {
    case RenderMode::ScreenSpaceOverlay:
        return {};
    case RenderMode::ScreenSpaceCamera:
        return root->m_worldCamera;
    case RenderMode::WorldSpace:
        return root->m_worldCamera ? root->m_worldCamera : Camera::main();
    }
    return {};
}

Rect Canvas::pixelRect() const {
    if (const Handle<Camera> camera = renderingCamera()) {
        return camera->pixelRect();
    }
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

RectTransform* Canvas::KeptRect() {
    // While the generation stands, the object's transform was not replaced
    // and nothing was deleted, so the rectangle found then is still its own.
    if (const std::uint64_t generation = Detail::HierarchyGeneration(); generation != m_rectGeneration) {
        Transform* const transformNow = transform().Get();
        m_rect = transformNow ? Detail::FastCast<RectTransform>(transformNow) : nullptr;
        m_rectGeneration = generation;
        m_quiet = {};
    }
    return m_rect;
}

namespace {

// Whether the canvas whose object's rectangle is `rect` is a root: no
// parent, or no enabled canvas above.
[[gnu::always_inline]] inline bool IsRootAt(const RectTransform& rect) {
    const Transform* const parent = rect.parentTransform();
    return !parent || !Canvas::FindNearestCanvas(*parent);
}

} // namespace

bool Canvas::IsRootNow() {
    const RectTransform* const rect = KeptRect();
    return rect ? IsRootAt(*rect) : isRootCanvas();
}

void Canvas::Place() {
    if (!isActiveAndEnabled() || m_renderMode == RenderMode::WorldSpace) {
        return;
    }
    // What follows runs only the engine's own placing code, which deletes
    // nothing, so the rectangle stays for the whole call.
    RectTransform* const rect = KeptRect();
    if (!rect || !IsRootAt(*rect)) {
        return;
    }
    // A root is its own root canvas: the camera that draws it is the one of
    // its own mode (what pixelRect() and renderingCamera() find for it).
    Camera* const camera = m_renderMode == RenderMode::ScreenSpaceCamera ? m_worldCamera.Get() : nullptr;
    const Rect pixels = camera ? camera->pixelRect()
                               : Rect{0.0f, 0.0f, static_cast<float>(Screen::width()),
                                      static_cast<float>(Screen::height())};
    const float scale = m_scaleFactor;
    const QuietPlacement now{rect,
                             std::bit_cast<std::uint32_t>(pixels.width),
                             std::bit_cast<std::uint32_t>(pixels.height),
                             std::bit_cast<std::uint32_t>(scale),
                             rect->GeometryChanges(),
                             rect->WorldPlacementVersion()};
    if (!camera && m_quiet == now) {
        return;
    }
    bool wrote = false;
    const Vector2 size{pixels.width / scale, pixels.height / scale};
    // Written only when they differ: each write places the whole tree below.
    if (!(rect->anchorMin() == Vector2{}) || !(rect->anchorMax() == Vector2{})) {
        rect->SetAnchorMin({});
        rect->SetAnchorMax({});
        wrote = true;
    }
    if (!(rect->pivot() == Vector2{0.5f, 0.5f})) {
        rect->SetPivot({0.5f, 0.5f});
        wrote = true;
    }
    if (!(rect->sizeDelta() == size)) {
        rect->SetSizeDelta(size);
        wrote = true;
    }
    Vector3 angles{};
    Vector3 position{pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, 0.0f};
    float unit = scale;
    if (camera) {
        // Fill the camera's view at the plane distance, facing it.
        position = camera->ViewportToWorldPoint({0.5f, 0.5f, m_planeDistance});
        const Vector3 top = camera->ViewportToWorldPoint({0.5f, 1.0f, m_planeDistance});
        const float worldHeight = 2.0f * (top - position).Magnitude();
        unit = size.y > 0.0f ? worldHeight / size.y : 1.0f;
        angles = camera->transform()->eulerAngles();
    }
    if (!(rect->localEulerAngles() == angles)) {
        rect->SetLocalEulerAngles(angles);
        wrote = true;
    }
    if (!(rect->localScale() == Vector3{unit, unit, unit})) {
        rect->SetLocalScale({unit, unit, unit});
        wrote = true;
    }
    if (!(rect->position() == position)) {
        rect->SetPosition(position);
        wrote = true;
    }
    m_quiet = camera || wrote ? QuietPlacement{} : now;
}

// Scalers run first, so that the canvases are then placed with the new factors. Place() itself
// skips those that are nested, disabled or in world space.
void Canvas::ForceUpdateCanvases() {
    for (const Handle<CanvasScaler>& scaler : FindObjectsOfType<CanvasScaler>()) {
        scaler->UpdateScale();
    }
    for (const Handle<Canvas>& canvas : FindObjectsOfType<Canvas>()) {
        canvas->Place();
    }
}

void Canvas::Awake() {
    // Place() does nothing without a RectTransform, so an object with a plain transform is given
    // one.
    if (!HandleCast<RectTransform>(transform())) {
        gameObject()->AddComponent<RectTransform>();
    }
}

void Canvas::OnEnable() { Place(); }

void Canvas::Update() { Place(); }

} // namespace Engine
