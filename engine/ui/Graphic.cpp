/*
 * Keeps a graphic's mesh ready on demand and raises the flags that say what is out of date. The
 * setters change a value, then mark a flag; nothing is built until GetMesh finds the vertices
 * dirty or the rectangle changed. RebuildMesh then clears the stored VertexHelper, lets the
 * virtual OnPopulateMesh fill it and passes it through the modifiers. Waking makes sure the object
 * has a RectTransform and a CanvasRenderer.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Graphic::SetMaterial(std::shared_ptr<Material> value) noexcept {
    if (m_material == value) {
        return;
    }
    m_material = std::move(value);
    SetMaterialDirty();
}

void Graphic::SetMaskable(bool value) noexcept {
    if (m_maskable == value) {
        return;
    }
    m_maskable = value;
    SetMaterialDirty();
}

Handle<RectTransform> Graphic::rectTransform() {
    if (auto rect = HandleCast<RectTransform>(transform())) {
        return rect;
    }
    return gameObject()->AddComponent<RectTransform>();
}

Handle<CanvasRenderer> Graphic::canvasRenderer() {
    if (auto renderer = GetComponent<CanvasRenderer>()) {
        return renderer;
    }
    return gameObject()->AddComponent<CanvasRenderer>();
}

Handle<Canvas> Graphic::canvas() const { return Canvas::FindNearestCanvas(*gameObject()); }

void Graphic::SetAllDirty() noexcept {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

Rect Graphic::GetPixelAdjustedRect() { return rectTransform()->rect(); }

const std::vector<UIVertex>& Graphic::GetMesh() {
    if (m_verticesDirty || !(GetPixelAdjustedRect() == m_meshRect)) {
        RebuildMesh();
    }
    return m_mesh.stream();
}

void Graphic::RebuildMesh() {
    // Recorded before filling, so that GetMesh later compares against the rectangle this mesh was
    // built for.
    m_meshRect = GetPixelAdjustedRect();
    m_mesh.Clear();
    OnPopulateMesh(m_mesh);
    for (const Handle<IMeshModifier>& modifier : GetComponents<IMeshModifier>()) {
        // IMeshModifier is not itself a Component, so the enabled state is reached by a cast
        // across to the object's other base; a modifier that is no Component gives null and is
        // skipped.
        const auto* component = dynamic_cast<const Component*>(modifier.Get());
        if (component != nullptr && component->isActiveAndEnabled()) {
            modifier->ModifyMesh(m_mesh);
        }
    }
    m_verticesDirty = false;
}

void Graphic::OnPopulateMesh(VertexHelper& mesh) {
    const Rect r = GetPixelAdjustedRect();
    mesh.AddRect(r.min(), r.max(), {0.0f, 0.0f}, {1.0f, 1.0f}, m_color);
}

void Graphic::Awake() {
    static_cast<void>(rectTransform());
    static_cast<void>(canvasRenderer());
}

void Graphic::OnEnable() { SetAllDirty(); }

void Graphic::OnDisable() { SetAllDirty(); }

} // namespace Engine
