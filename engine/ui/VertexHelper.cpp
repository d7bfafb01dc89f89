/*
 * Breaks quads and rectangles down into triangles, appending every vertex to one stream without
 * indices.
 */
#include "engine/ui/VertexHelper.h"

namespace Engine {

void VertexHelper::AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
    m_stream.push_back(a);
    m_stream.push_back(b);
    m_stream.push_back(c);
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
    AddTriangle(quad[0], quad[1], quad[2]);
    // Starts at corner 2 so both triangles wind the same way; corners 0 and 2 are stored twice.
    AddTriangle(quad[2], quad[3], quad[0]);
}

void VertexHelper::AddRect(Vector2 positionMin, Vector2 positionMax, Vector2 uvMin, Vector2 uvMax, Color color) {
    AddUIVertexQuad({UIVertex{{positionMin.x, positionMin.y}, color, {uvMin.x, uvMin.y}},
                     UIVertex{{positionMin.x, positionMax.y}, color, {uvMin.x, uvMax.y}},
                     UIVertex{{positionMax.x, positionMax.y}, color, {uvMax.x, uvMax.y}},
                     UIVertex{{positionMax.x, positionMin.y}, color, {uvMax.x, uvMin.y}}});
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    // Rounds down to whole triangles so later appends stay aligned: 8 vertices give 8 - 2 = 6, two
    // give none.
    const std::size_t whole = stream.size() - stream.size() % 3;
    m_stream.insert(m_stream.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(whole));
}

} // namespace Engine
