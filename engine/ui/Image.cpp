/*
 * Builds the triangles for a sprite, or for a plain tinted rectangle when there is none.
 * OnPopulateMesh, called from Graphic's RebuildMesh, picks a builder by type: one stretched quad,
 * a nine-part grid, a grid whose middle parts repeat, or the part a fill amount uncovers. Borders
 * come from SpriteBorderFitted in sprite pixels, then are divided by pixelsPerUnit() for positions
 * and by the texture size for texture coordinates. The property setters mark the vertices dirty
 * only when a value changes, and the mesh is built later, when it is asked for.
 */
#include "engine/ui/Image.h"

#include "engine/assets/Sprite.h"
#include "engine/base/Log.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

// Canvas units hold this many sprite pixels at the sprite's default pixels per
// unit.
constexpr float kReferencePixelsPerUnit = 100.0f;
// Tiles beyond this many grow until they fit: a tiny sprite over a huge
// rectangle would otherwise make millions of quads.
constexpr double kMaxTiles = 16000.0;

struct UvBox {
    Vector2 min{0.0f, 0.0f};
    Vector2 max{1.0f, 1.0f};
};

UvBox SpriteUv(const Sprite* sprite) { return sprite ? UvBox{sprite->uvMin(), sprite->uvMax()} : UvBox{}; }

Vector2 RotateClockwise(Vector2 d) { return {d.y, -d.x}; }
Vector2 RotateCounterClockwise(Vector2 d) { return {-d.y, d.x}; }

float Fraction(float value, float start, float length) { return length != 0.0f ? (value - start) / length : 0.0f; }

// The texture coordinate of a point of `drawn` when the uv box covers it.
Vector2 UvAt(Vector2 point, const Rect& drawn, const UvBox& uv) {
    return {uv.min.x + Fraction(point.x, drawn.x, drawn.width) * (uv.max.x - uv.min.x),
            uv.min.y + Fraction(point.y, drawn.y, drawn.height) * (uv.max.y - uv.min.y)};
}

void AddQuad(VertexHelper& mesh, Vector2 pMin, Vector2 pMax, Vector2 uvMin, Vector2 uvMax, Color color) {
    // Empty and inverted quads are dropped here, so the callers need not test for missing borders:
    // a sprite with only left and right borders yields 3 quads from its grid of 9.
    if (pMax.x - pMin.x <= 0.0f || pMax.y - pMin.y <= 0.0f) {
        return;
    }
    mesh.AddRect(pMin, pMax, uvMin, uvMax, color);
}

// A quarter turn about `centre`: the part of the quadrant spanned by the unit
// axes `from` (length extentFrom) and `to` (length extentTo) that a hand
// turning from `from` towards `to` by amount × 90° sweeps, the angle taken in
// the quadrant's own proportions. Drawn as a fan about the centre.
void AddQuadrantFill(VertexHelper& mesh, Vector2 centre, Vector2 from, Vector2 to, float extentFrom, float extentTo,
                     float amount, const Rect& drawn, const UvBox& uv, Color color) {
    if (amount <= 0.0f || extentFrom <= 0.0f || extentTo <= 0.0f) {
        return;
    }
    const float angle = std::min(amount, 1.0f) * std::numbers::pi_v<float> * 0.5f;
    std::array<Vector2, 4> points{};
    std::size_t count = 0;
    points[count++] = {0.0f, 0.0f};
    points[count++] = {1.0f, 0.0f};
    // In the unit square the hand meets the far side x = 1 up to 45 degrees, which leaves one
    // triangle. Past that the corner (1, 1) is covered and the hand cuts y = 1 instead: an amount
    // of 2/3 is 60 degrees and cuts it at the tangent of 30 degrees, about 0.58; an amount of 1
    // ends at (0, 1).
    if (angle <= std::numbers::pi_v<float> * 0.25f) {
        points[count++] = {1.0f, std::tan(angle)};
    } else {
        points[count++] = {1.0f, 1.0f};
        points[count++] = {std::tan(std::numbers::pi_v<float> * 0.5f - angle), 1.0f};
    }
    std::array<UIVertex, 4> vertices{};
    for (std::size_t i = 0; i < count; ++i) {
        // Scaling the unit square by the two extents gives the angle the quadrant's proportions,
        // so an amount of 0.5 reaches the far corner even in a long, flat quadrant.
        const Vector2 at = centre + from * (points[i].x * extentFrom) + to * (points[i].y * extentTo);
        vertices[i] = UIVertex{{at.x, at.y}, color, UvAt(at, drawn, uv)};
    }
    for (std::size_t i = 1; i + 1 < count; ++i) {
        mesh.AddTriangle(vertices[0], vertices[i], vertices[i + 1]);
    }
}

} // namespace

void Image::SetSprite(std::shared_ptr<Sprite> value) noexcept {
    if (m_sprite == value) {
        return;
    }
    m_sprite = std::move(value);
    // A new sprite may earn its own border warning. The layout goes dirty too, since the preferred
    // size comes from the sprite.
    m_borderLogged = false;
    SetAllDirty();
}

void Image::SetType(Type value) noexcept {
    if (m_type != value) {
        m_type = value;
        SetVerticesDirty();
    }
}

void Image::SetPreserveAspect(bool value) noexcept {
    if (m_preserveAspect != value) {
        m_preserveAspect = value;
        SetVerticesDirty();
    }
}

void Image::SetFillMethod(FillMethod value) noexcept {
    if (m_fillMethod != value) {
        m_fillMethod = value;
        SetVerticesDirty();
    }
}

void Image::SetFillOrigin(int value) noexcept {
    if (m_fillOrigin != value) {
        m_fillOrigin = value;
        SetVerticesDirty();
    }
}

void Image::SetFillClockwise(bool value) noexcept {
    if (m_fillClockwise != value) {
        m_fillClockwise = value;
        SetVerticesDirty();
    }
}

void Image::SetFillAmount(float value) noexcept {
    // NaN counts as nothing shown.
    const float clamped = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
    if (m_fillAmount != clamped) {
        m_fillAmount = clamped;
        SetVerticesDirty();
    }
}

float Image::pixelsPerUnit() const noexcept {
    // A sprite at 200 pixels per unit gives 2, so 400 of its pixels cover 200 canvas units; at 100
    // the two match. Without a sprite it is 1, so callers can still divide by it.
    return m_sprite ? m_sprite->pixelsPerUnit() / kReferencePixelsPerUnit : 1.0f;
}

void Image::SetNativeSize() {
    if (!m_sprite) {
        return;
    }
    const float ppu = pixelsPerUnit();
    const Handle<RectTransform> rect = rectTransform();
    // With both anchors at one point the size delta is the full size and no longer adds to a
    // stretch with the parent.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta({static_cast<float>(m_sprite->width()) / ppu, static_cast<float>(m_sprite->height()) / ppu});
    SetVerticesDirty();
}

float Image::preferredWidth() { return m_sprite ? static_cast<float>(m_sprite->width()) / pixelsPerUnit() : 0.0f; }

float Image::preferredHeight() { return m_sprite ? static_cast<float>(m_sprite->height()) / pixelsPerUnit() : 0.0f; }

// Returns the border in sprite pixels, not canvas units. It reads m_sprite directly, so the
// callers test for a sprite first.
Image::Border Image::SpriteBorderFitted() {
    const SpriteBorder& given = m_sprite->border();
    Border b{given.left, given.bottom, given.right, given.top};
    const auto width = static_cast<float>(m_sprite->width());
    const auto height = static_cast<float>(m_sprite->height());
    const bool tooWide = b.left + b.right > width;
    const bool tooTall = b.bottom + b.top > height;
    if (tooWide) {
        // Both sides shrink by the same factor, keeping their ratio: 8 and 12 on a sprite 10 wide
        // become 4 and 6. Here nothing is left between them, which sends PopulateTiled to the
        // sliced form.
        const float scale = width / (b.left + b.right);
        b.left *= scale;
        b.right *= scale;
    }
    if (tooTall) {
        const float scale = height / (b.bottom + b.top);
        b.bottom *= scale;
        b.top *= scale;
    }
    // Once per sprite, as this runs again with each rebuild of a sliced or tiled mesh.
    if ((tooWide || tooTall) && !m_borderLogged) {
        m_borderLogged = true;
        Log::Warning("Image '" + name() + "': the border of the sprite '" + m_sprite->name() +
                     "' is larger than the sprite; it is shrunk to fit.");
    }
    return b;
}

Rect Image::DrawingRect() {
    Rect r = GetPixelAdjustedRect();
    if (!m_sprite || !m_preserveAspect || r.width <= 0.0f || r.height <= 0.0f) {
        return r;
    }
    const float spriteRatio = static_cast<float>(m_sprite->width()) / static_cast<float>(m_sprite->height());
    const Vector2 pivot = rectTransform()->pivot();
    // Wider than the sprite, so the width gives way: a square sprite in 200 × 100 is drawn 100
    // wide, and the 100 left over is split by the pivot, 50 on the left at pivot 0.5. The pivot
    // point thus stays where it is.
    if (r.width / r.height > spriteRatio) {
        const float width = r.height * spriteRatio;
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    } else {
        const float height = r.width / spriteRatio;
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& mesh) {
    switch (m_type) {
    case Type::Simple:
        PopulateSimple(mesh, DrawingRect());
        return;
    case Type::Sliced:
        PopulateSliced(mesh);
        return;
    case Type::Tiled:
        PopulateTiled(mesh);
        return;
    case Type::Filled:
        PopulateFilled(mesh, DrawingRect());
        return;
    }
}

// Takes the rectangle from the caller: the simple type passes the aspect-corrected one, while the
// sliced and tiled types fall back to this with the full rectangle.
void Image::PopulateSimple(VertexHelper& mesh, const Rect& drawn) const {
    const UvBox uv = SpriteUv(m_sprite.get());
    AddQuad(mesh, drawn.min(), drawn.max(), uv.min, uv.max, color());
}

namespace {

// The four edges of a nine-part grid along one axis, and their texture
// coordinates.
struct Grid {
    // Index 0 to 3 runs left to right and bottom to top; part n lies between entries n and n + 1,
    // so parts 0 and 2 are the borders and part 1 is the middle.
    std::array<float, 4> x{};
    std::array<float, 4> y{};
    std::array<float, 4> u{};
    std::array<float, 4> v{};
};

} // namespace

void Image::PopulateSliced(VertexHelper& mesh) {
    const Rect r = GetPixelAdjustedRect();
    if (!m_sprite) {
        PopulateSimple(mesh, r);
        return;
    }
    const Border b = SpriteBorderFitted();
    if (b.left == 0.0f && b.bottom == 0.0f && b.right == 0.0f && b.top == 0.0f) {
        PopulateSimple(mesh, r);
        return;
    }
    const float ppu = pixelsPerUnit();
    float left = b.left / ppu, right = b.right / ppu, bottom = b.bottom / ppu, top = b.top / ppu;
    // Only the drawn border shrinks when the rectangle is too narrow; the texture coordinates
    // below still use b, so the whole border shows, squeezed. Borders of 20 and 40 in a width of
    // 30 become 10 and 20, and the middle vanishes.
    if (left + right > r.width && left + right > 0.0f) {
        const float scale = std::max(r.width, 0.0f) / (left + right);
        left *= scale;
        right *= scale;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        const float scale = std::max(r.height, 0.0f) / (bottom + top);
        bottom *= scale;
        top *= scale;
    }
    const UvBox uv = SpriteUv(m_sprite.get());
    // Texture coordinates are fractions of the whole texture, of which the sprite may be a part: a
    // border of 16 pixels in a texture 256 wide is 0.0625.
    const auto textureWidth = static_cast<float>(m_sprite->texture()->width());
    const auto textureHeight = static_cast<float>(m_sprite->texture()->height());
    const Grid grid{{r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()},
                    {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()},
                    {uv.min.x, uv.min.x + b.left / textureWidth, uv.max.x - b.right / textureWidth, uv.max.x},
                    {uv.min.y, uv.min.y + b.bottom / textureHeight, uv.max.y - b.top / textureHeight, uv.max.y}};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            AddQuad(mesh, {grid.x[column], grid.y[row]}, {grid.x[column + 1], grid.y[row + 1]},
                    {grid.u[column], grid.v[row]}, {grid.u[column + 1], grid.v[row + 1]}, color());
        }
    }
}

void Image::PopulateTiled(VertexHelper& mesh) {
    const Rect r = GetPixelAdjustedRect();
    if (!m_sprite) {
        PopulateSimple(mesh, r);
        return;
    }
    const Border b = SpriteBorderFitted();
    const float ppu = pixelsPerUnit();
    float tileWidth = (static_cast<float>(m_sprite->width()) - b.left - b.right) / ppu;
    float tileHeight = (static_cast<float>(m_sprite->height()) - b.bottom - b.top) / ppu;
    if (tileWidth <= 0.0f || tileHeight <= 0.0f) {
        // The border takes the whole sprite: nothing is left to repeat.
        PopulateSliced(mesh);
        return;
    }
    float left = b.left / ppu, right = b.right / ppu, bottom = b.bottom / ppu, top = b.top / ppu;
    if (left + right > r.width && left + right > 0.0f) {
        const float scale = std::max(r.width, 0.0f) / (left + right);
        left *= scale;
        right *= scale;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        const float scale = std::max(r.height, 0.0f) / (bottom + top);
        bottom *= scale;
        top *= scale;
    }
    const UvBox uv = SpriteUv(m_sprite.get());
    const auto textureWidth = static_cast<float>(m_sprite->texture()->width());
    const auto textureHeight = static_cast<float>(m_sprite->texture()->height());
    const Grid grid{{r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()},
                    {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()},
                    {uv.min.x, uv.min.x + b.left / textureWidth, uv.max.x - b.right / textureWidth, uv.max.x},
                    {uv.min.y, uv.min.y + b.bottom / textureHeight, uv.max.y - b.top / textureHeight, uv.max.y}};
    const float innerWidth = grid.x[2] - grid.x[1];
    const float innerHeight = grid.y[2] - grid.y[1];
    const double columns = std::ceil(std::max(innerWidth, 0.0f) / tileWidth);
    const double rows = std::ceil(std::max(innerHeight, 0.0f) / tileHeight);
    if (columns * rows + 2.0 * (columns + rows) > kMaxTiles) {
        // Half the budget for the centre, half for the edges.
        const double half = kMaxTiles / 2.0;
        // The square root brings the centre down, as growth acts on both directions, and the plain
        // ratio the edges. For 200 by 100 tiles they are 1.58 and 0.04, so tiles grow 2.58 times
        // and 78 by 39 remain; the added 1 leaves room for rounding up.
        const auto grow =
            static_cast<float>(std::max(std::sqrt(columns * rows / half), (columns + rows) / half)) + 1.0f;
        tileWidth *= grow;
        tileHeight *= grow;
    }
    const Color tint = color();
    // Steps of one tile from `start` to `end`, the last one cut: each piece's
    // span and the fraction of a tile it shows. Counted, not summed, so that a
    // tile too small to move a far coordinate cannot stall the walk.
    const auto forEachStep = [](float start, float end, float tile, auto visit) {
        // From 0 to 100 with tiles of 40 there are 3 steps, 0 to 40, 40 to 80 and 80 to 100, the
        // last with a fraction of 0.5.
        const double steps = std::ceil((static_cast<double>(end) - start) / tile);
        // Negated so that NaN, which fails the comparison, ends here too; the upper bound keeps
        // the conversion to int in range.
        if (!(steps > 0.0) || steps > kMaxTiles) {
            return; // nothing to cover, or a size that is no number
        }
        const auto count = static_cast<int>(steps);
        for (int i = 0; i < count; ++i) {
            const float at = start + tile * static_cast<float>(i);
            const float stop = std::min(at + tile, end);
            if (stop > at) {
                visit(at, stop, (stop - at) / tile);
            }
        }
    };
    // The centre, repeated both ways.
    forEachStep(grid.x[1], grid.x[2], tileWidth, [&](float x0, float x1, float fx) {
        forEachStep(grid.y[1], grid.y[2], tileHeight, [&](float y0, float y1, float fy) {
            // The fractions cut the texture coordinates along with the quad, so a half tile shows
            // half the sprite's middle at the scale of the others.
            AddQuad(mesh, {x0, y0}, {x1, y1}, {grid.u[1], grid.v[1]},
                    {grid.u[1] + (grid.u[2] - grid.u[1]) * fx, grid.v[1] + (grid.v[2] - grid.v[1]) * fy}, tint);
        });
    });
    // The left and right edges, repeated upwards; the bottom and top edges,
    // repeated to the right.
    for (const std::size_t column : {std::size_t{0}, std::size_t{2}}) {
        forEachStep(grid.y[1], grid.y[2], tileHeight, [&](float y0, float y1, float fy) {
            AddQuad(mesh, {grid.x[column], y0}, {grid.x[column + 1], y1}, {grid.u[column], grid.v[1]},
                    {grid.u[column + 1], grid.v[1] + (grid.v[2] - grid.v[1]) * fy}, tint);
        });
    }
    for (const std::size_t row : {std::size_t{0}, std::size_t{2}}) {
        forEachStep(grid.x[1], grid.x[2], tileWidth, [&](float x0, float x1, float fx) {
            AddQuad(mesh, {x0, grid.y[row]}, {x1, grid.y[row + 1]}, {grid.u[1], grid.v[row]},
                    {grid.u[1] + (grid.u[2] - grid.u[1]) * fx, grid.v[row + 1]}, tint);
        });
    }
    // The corners as they are.
    for (const std::size_t row : {std::size_t{0}, std::size_t{2}}) {
        for (const std::size_t column : {std::size_t{0}, std::size_t{2}}) {
            AddQuad(mesh, {grid.x[column], grid.y[row]}, {grid.x[column + 1], grid.y[row + 1]},
                    {grid.u[column], grid.v[row]}, {grid.u[column + 1], grid.v[row + 1]}, tint);
        }
    }
}

void Image::PopulateFilled(VertexHelper& mesh, const Rect& d) const {
    const float amount = m_fillAmount;
    // Also keeps UvAt and the radial extents clear of zero lengths.
    if (amount <= 0.0f || d.width <= 0.0f || d.height <= 0.0f) {
        return;
    }
    const UvBox uv = SpriteUv(m_sprite.get());
    const Color tint = color();
    // Texture coordinates follow from the positions, so the fill uncovers the sprite: 0.25 of a
    // width of 200 from the left shows the first 50 units and the first quarter of the sprite, not
    // the whole squeezed.
    const auto part = [&](Vector2 pMin, Vector2 pMax) {
        AddQuad(mesh, pMin, pMax, UvAt(pMin, d, uv), UvAt(pMax, d, uv), tint);
    };
    // Wraps the origin into 0 to 3, as C++ keeps the sign in a remainder: -1 gives (-1 + 4) % 4 =
    // 3.
    const int origin = ((m_fillOrigin % 4) + 4) % 4;
    switch (m_fillMethod) {
    case FillMethod::Horizontal:
        // Only parity counts for the straight fills: even starts at the left or bottom, odd at the
        // right or top.
        if (origin % 2 == 0) {
            part(d.min(), {d.xMin() + d.width * amount, d.yMax()});
        } else {
            part({d.xMax() - d.width * amount, d.yMin()}, d.max());
        }
        return;
    case FillMethod::Vertical:
        if (origin % 2 == 0) {
            part(d.min(), {d.xMax(), d.yMin() + d.height * amount});
        } else {
            part({d.xMin(), d.yMax() - d.height * amount}, d.max());
        }
        return;
    case FillMethod::Radial90: {
        // The corner, and the edge a clockwise hand starts from there.
        static constexpr std::array<Vector2, 4> kCorners = {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}};
        static constexpr std::array<Vector2, 4> kClockwiseStart = {Vector2{0, 1}, Vector2{1, 0}, Vector2{0, -1},
                                                                   Vector2{-1, 0}};
        // Origins 0 to 3 go bottom left, top left, top right, bottom right.
        const Vector2 corner{d.xMin() + d.width * kCorners[origin].x, d.yMin() + d.height * kCorners[origin].y};
        Vector2 from = kClockwiseStart[origin];
        Vector2 to = RotateClockwise(from);
        // The same quadrant is swept either way; the swap only changes which edge the hand starts
        // from.
        if (!m_fillClockwise) {
            std::swap(from, to);
        }
        const auto extent = [&](Vector2 axis) { return axis.x != 0.0f ? d.width : d.height; };
        AddQuadrantFill(mesh, corner, from, to, extent(from), extent(to), amount, d, uv, tint);
        return;
    }
    case FillMethod::Radial180: {
        // The middle of the edge, and the direction into the rectangle.
        static constexpr std::array<Vector2, 4> kEdges = {Vector2{0.5f, 0}, Vector2{0, 0.5f}, Vector2{0.5f, 1},
                                                          Vector2{1, 0.5f}};
        static constexpr std::array<Vector2, 4> kInwards = {Vector2{0, 1}, Vector2{1, 0}, Vector2{0, -1},
                                                            Vector2{-1, 0}};
        const Vector2 middle{d.xMin() + d.width * kEdges[origin].x, d.yMin() + d.height * kEdges[origin].y};
        const Vector2 inwards = kInwards[origin];
        // From the bottom edge, inwards is up, so a clockwise hand starts pointing left, passes up
        // and ends pointing right.
        const Vector2 start = m_fillClockwise ? RotateCounterClockwise(inwards) : RotateClockwise(inwards);
        const auto extent = [&](Vector2 axis, bool half) {
            const float length = axis.x != 0.0f ? d.width : d.height;
            return half ? length * 0.5f : length;
        };
        // The half turn is two quadrants, the first filled by the lower half of the amount: 0.75
        // gives 1 here and 0.5 in the second.
        AddQuadrantFill(mesh, middle, start, inwards, extent(start, true), extent(inwards, false),
                        std::clamp(amount * 2.0f, 0.0f, 1.0f), d, uv, tint);
        AddQuadrantFill(mesh, middle, inwards, -start, extent(inwards, false), extent(start, true),
                        std::clamp(amount * 2.0f - 1.0f, 0.0f, 1.0f), d, uv, tint);
        return;
    }
    case FillMethod::Radial360: {
        static constexpr std::array<Vector2, 4> kStarts = {Vector2{0, -1}, Vector2{1, 0}, Vector2{0, 1},
                                                           Vector2{-1, 0}};
        Vector2 from = kStarts[origin];
        for (int quarter = 0; quarter < 4; ++quarter) {
            const Vector2 to = m_fillClockwise ? RotateClockwise(from) : RotateCounterClockwise(from);
            const auto extent = [&](Vector2 axis) { return (axis.x != 0.0f ? d.width : d.height) * 0.5f; };
            // Each quarter takes its share of four times the amount: 0.625 gives 2.5, hence 1, 1,
            // 0.5 and 0, and AddQuadrantFill draws nothing for 0.
            AddQuadrantFill(mesh, d.center(), from, to, extent(from), extent(to),
                            std::clamp(amount * 4.0f - static_cast<float>(quarter), 0.0f, 1.0f), d, uv, tint);
            from = to;
        }
        return;
    }
    }
}

} // namespace Engine
