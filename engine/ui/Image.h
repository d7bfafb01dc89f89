#pragma once
// A graphic that shows a sprite on its rectangle. Without a sprite it shows a
// plain rectangle of its colour (texture coordinates 0 to 1).
//
// How the sprite fills the rectangle (type):
//   Simple  stretched over it; with preserveAspect shrunk along one axis to the
//           sprite's proportions, placed by the rectangle's pivot.
//   Sliced  the sprite's border edges keep their size (border pixels over
//           pixelsPerUnit()), the corners are not stretched, the edges only
//           along their length and the centre both ways: a 3 × 3 grid of quads.
//           When the rectangle is smaller than the two borders of an axis, both
//           shrink in proportion. A sprite without border shows as Simple.
//   Tiled   the centre (the whole sprite without border) repeats at its own
//           size from the lower-left corner, the last row and column cut; the
//           border edges repeat along their length, the corners as sliced.
//   Filled  a part of the Simple quad by fillMethod, from fillOrigin, growing
//           with fillAmount (0 shows nothing, 1 all):
//             Horizontal  origin 0 left, 1 right
//             Vertical    origin 0 bottom, 1 top
//             Radial90    a quarter turn about a corner: 0 lower left,
//                         1 upper left, 2 upper right, 3 lower right
//             Radial180   a half turn about the middle of an edge: 0 bottom,
//                         1 left, 2 top, 3 right
//             Radial360   a whole turn about the centre, starting towards an
//                         edge: 0 bottom, 1 right, 2 top, 3 left
//           The radial fills turn clockwise unless fillClockwise is off; their
//           angle is measured in the rectangle's own proportions (the sweep
//           reaches the diagonal at the half of a quarter).
// The mesh is the triangle stream of VertexHelper.h: a quad is six vertices;
// a radial part is a fan of triangles about its centre.
//
// A sprite whose border is wider (or taller) than itself is shown with the
// border shrunk to fit, and the image logs that once for that sprite.
//
// The sprite is shared with the cache it came from; the image does not own it.
// A sprite destroyed with its bundle stays set until someone sets another.
// Screens may derive their own images (to take sprites from their loaders).
// Main thread only.

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

#include <memory>
#include <utility>

namespace Engine {

class Sprite;

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    const std::shared_ptr<Sprite>& sprite() const noexcept { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) noexcept;

    Type type() const noexcept { return m_type; }
    void SetType(Type value) noexcept;
    bool preserveAspect() const noexcept { return m_preserveAspect; }
    void SetPreserveAspect(bool value) noexcept;
    FillMethod fillMethod() const noexcept { return m_fillMethod; }
    void SetFillMethod(FillMethod value) noexcept;
    // 0 to 3 as listed above; other values are taken modulo the method's count.
    int fillOrigin() const noexcept { return m_fillOrigin; }
    void SetFillOrigin(int value) noexcept;
    bool fillClockwise() const noexcept { return m_fillClockwise; }
    void SetFillClockwise(bool value) noexcept;
    // Clamped to 0 .. 1; 1 by default.
    float fillAmount() const noexcept { return m_fillAmount; }
    void SetFillAmount(float value) noexcept;

    // Sprite pixels per canvas unit: the sprite's pixels per unit over the
    // canvas's 100; 1 without a sprite.
    float pixelsPerUnit() const noexcept;

    // Sizes the rectangle to the sprite's own size in canvas units (its pixels
    // over pixelsPerUnit()): the upper-right anchor moves onto the lower-left
    // one, so the size delta is the size itself; the pivot's anchored position
    // stays. Does nothing without a sprite.
    void SetNativeSize();

    // ILayoutElement: an image prefers its sprite's own size in canvas units
    // (what SetNativeSize gives), whatever its type; it asks for no minimum and
    // no flexible share. Without a sprite it prefers nothing (0).
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() override { return 0.0f; }
    float preferredWidth() override;
    float flexibleWidth() override { return -1.0f; }
    float minHeight() override { return 0.0f; }
    float preferredHeight() override;
    float flexibleHeight() override { return -1.0f; }
    int layoutPriority() override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

private:
    void PopulateSimple(VertexHelper& mesh, const Rect& drawn) const;
    void PopulateSliced(VertexHelper& mesh);
    void PopulateTiled(VertexHelper& mesh);
    void PopulateFilled(VertexHelper& mesh, const Rect& drawn) const;
    // The rectangle Simple and Filled draw in, aspect kept when asked.
    Rect DrawingRect();
    // The sprite's border in its own pixels, shrunk to fit the sprite.
    struct Border {
        float left, bottom, right, top;
    };
    Border SpriteBorderFitted();

    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Simple;
    bool m_preserveAspect = false;
    FillMethod m_fillMethod = FillMethod::Radial360;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    float m_fillAmount = 1.0f;
    bool m_borderLogged = false;
};

} // namespace Engine
