#pragma once
// The mesh of a UI graphic as a triangle stream: every three vertices one
// triangle, a quad six vertices (two triangles sharing the diagonal from its
// first to its third corner). A graphic fills one in OnPopulateMesh, the mesh
// modifiers on its object rewrite it, and the renderer draws it as it stands.
//
// Positions are in the graphic's own local space (its rectangle's pivot at the
// origin), z 0; uv0 is the texture coordinate in fractions of the texture,
// (0, 0) at its lower-left corner; the colour is the vertex tint (the
// graphic's colour), which the renderer multiplies by the canvas renderer's
// colour and the groups' alpha.

#include "engine/core/Vector.h"
#include "engine/ui/Color.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Engine {

struct UIVertex {
    Vector3 position{};
    Color color{};
    Vector2 uv0{};

    friend bool operator==(const UIVertex&, const UIVertex&) = default;
};

class VertexHelper {
public:
    void Clear() noexcept { m_stream.clear(); }
    std::size_t currentVertCount() const noexcept { return m_stream.size(); }
    std::size_t currentTriangleCount() const noexcept { return m_stream.size() / 3; }

    void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c);
    // Corners in order round the quad (lower left, upper left, upper right,
    // lower right for an upright one): triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
    // An upright quad over `position` with texture coordinates over `uv`.
    void AddRect(Vector2 positionMin, Vector2 positionMax, Vector2 uvMin, Vector2 uvMax, Color color);

    // Copies the stream out, and appends a stream (a whole number of
    // triangles: a trailing part of one is dropped).
    void GetUIVertexStream(std::vector<UIVertex>& out) const { out = m_stream; }
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

    const std::vector<UIVertex>& stream() const noexcept { return m_stream; }
    std::vector<UIVertex>& stream() noexcept { return m_stream; }

private:
    std::vector<UIVertex> m_stream;
};

} // namespace Engine
