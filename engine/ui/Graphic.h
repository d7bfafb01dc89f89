#pragma once
// Base of the UI components that show something on their rectangle: an image
// or a text. A graphic is data: what it shows (its mesh), its tint, its
// material, and whether pointer hits stop at it; drawing, layout and events
// belong to the interface framework, not here.
//
// Shown means enabled (the component's own switch) on an active object, as for
// every component. A graphic's object is a UI object: a plain transform
// becomes a RectTransform when the graphic wakes, or when rectTransform() is
// first asked for before that; a CanvasRenderer is added beside it when it
// wakes. A derived class that overrides Awake, OnEnable or OnDisable calls
// the Graphic's own first.
//
// The mesh: GetMesh() gives the triangle stream (see VertexHelper.h) that
// OnPopulateMesh fills and the enabled IMeshModifier components on the object
// rewrite, in component order. It is kept until something marks the vertices
// dirty (SetVerticesDirty: the colour, the sprite, a modifier's settings) or
// the rectangle's size or pivot changes. Material and layout changes raise
// their own flags, which the renderer and the layout pass read and clear.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/VertexHelper.h"

#include <memory>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

class Canvas;
class CanvasRenderer;
class Material;
class RectTransform;

class Graphic : public Component {
public:
    // Multiplies the colours of what is shown; white by default.
    Color color() const noexcept { return m_color; }
    // Inline, as animated numbers fade every frame.
    void SetColor(Color value) noexcept {
        if (SameColor(m_color, value)) {
            return;
        }
        m_color = value;
        SetVerticesDirty();
    }
    // SetColor of the colour with its alpha replaced by `alpha`, the other
    // channels kept: the same compare, where a kept channel equals itself
    // unless it is not a number.
    void SetColorAlpha(float alpha) noexcept {
#if defined(__SSE2__)
        const __m128 color = _mm_loadu_ps(&m_color.r);
        constexpr int kRedGreenBlue = 0x7;
        if (alpha == m_color.a && (_mm_movemask_ps(_mm_cmpunord_ps(color, color)) & kRedGreenBlue) == 0) {
            return;
        }
        m_color.a = alpha;
        SetVerticesDirty();
#else
        Color value = m_color;
        value.a = alpha;
        SetColor(value);
#endif
    }

    // Whether a pointer hit on the rectangle stops at this graphic; true by
    // default.
    bool raycastTarget() const noexcept { return m_raycastTarget; }
    void SetRaycastTarget(bool value) noexcept { m_raycastTarget = value; }

    // The material it is drawn with; null (the default) means the UI default.
    const std::shared_ptr<Material>& material() const noexcept { return m_material; }
    void SetMaterial(std::shared_ptr<Material> value) noexcept;

    // Whether the masks above it clip its drawing; true by default.
    bool maskable() const noexcept { return m_maskable; }
    void SetMaskable(bool value) noexcept;

    // The rectangle of its object, made from the plain transform if need be.
    Handle<RectTransform> rectTransform();
    // Its renderer data, added when the graphic wakes (or asked for before).
    Handle<CanvasRenderer> canvasRenderer();
    // The nearest enabled canvas at or above its object; null when none.
    Handle<Canvas> canvas() const;

    void SetAllDirty() noexcept;
    void SetVerticesDirty() noexcept { m_verticesDirty = true; }
    void SetMaterialDirty() noexcept { m_materialDirty = true; }
    void SetLayoutDirty() noexcept { m_layoutDirty = true; }
    bool verticesDirty() const noexcept { return m_verticesDirty; }
    bool materialDirty() const noexcept { return m_materialDirty; }
    bool layoutDirty() const noexcept { return m_layoutDirty; }
    void ClearMaterialDirty() noexcept { m_materialDirty = false; }
    void ClearLayoutDirty() noexcept { m_layoutDirty = false; }

    // The mesh, built anew first when it is out of date.
    const std::vector<UIVertex>& GetMesh();
    // Builds the mesh now: OnPopulateMesh, then the modifiers.
    void RebuildMesh();

    // The rectangle the mesh fills, in the object's local space.
    Rect GetPixelAdjustedRect();

protected:
    Graphic() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Fills `mesh` (cleared before the call). The base shows the rectangle as
    // one quad of the graphic's colour, texture coordinates 0 to 1.
    virtual void OnPopulateMesh(VertexHelper& mesh);

private:
#if defined(__SSE2__)
    // Every lane of a equal to b's, as floats compare.
    static bool SameLanes(__m128 a, __m128 b) noexcept { return _mm_movemask_ps(_mm_cmpeq_ps(a, b)) == 0xF; }
#endif
    // a == b, lane by lane as for floats.
    static bool SameColor(const Color& a, const Color& b) noexcept {
#if defined(__SSE2__)
        return SameLanes(_mm_loadu_ps(&a.r), _mm_loadu_ps(&b.r));
#else
        return a == b;
#endif
    }

    Color m_color{};
    bool m_raycastTarget = true;
    bool m_maskable = true;
    bool m_verticesDirty = true;
    bool m_materialDirty = true;
    bool m_layoutDirty = true;
    std::shared_ptr<Material> m_material;
    VertexHelper m_mesh;
    Rect m_meshRect{};
};

} // namespace Engine
