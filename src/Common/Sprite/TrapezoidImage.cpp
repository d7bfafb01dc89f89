/*
 * Replaces the image's mesh with a grid of 8 by 8 quads, whose corners all come from one lambda
 * giving position, colour and texture coordinates. Neighbouring quads compute their shared corners
 * with the same formula, so they meet without gaps.
 */
#include "src/Common/Sprite/TrapezoidImage.h"

#include "engine/assets/Sprite.h"

#include <algorithm>
#include <array>

void TrapezoidImage::OnPopulateMesh(Engine::VertexHelper& mesh) {
    const Engine::Rect r = GetPixelAdjustedRect();
    Engine::Vector2 uvMin{0.0f, 0.0f};
    Engine::Vector2 uvMax{1.0f, 1.0f};
    if (sprite()) {
        uvMin = sprite()->uvMin();
        uvMax = sprite()->uvMax();
    }
    // At the limit of 0.5 the two slanted sides meet at the top; a larger value would make them
    // cross.
    const float inset = std::clamp(_topInset, 0.0f, 0.5f) * r.width;
    const Engine::Color tint = color();
    // The point at fraction (u, v) of the trapezoid: v up the height, u along
    // the row at that height.
    const auto vertex = [&](int column, int row) {
        const float u = static_cast<float>(column) / static_cast<float>(kGridCells);
        const float v = static_cast<float>(row) / static_cast<float>(kGridCells);
        // For xMin 0, width 100 and a top inset of 0.2, row 4 has v = 0.5, left = 10 and right =
        // 90, so column 2 (u = 0.25) lies at x = 30.
        const float left = r.xMin() + inset * v;
        const float right = r.xMax() - inset * v;
        Engine::UIVertex out;
        out.position = {left + (right - left) * u, r.yMin() + r.height * v, 0.0f};
        out.color = tint;
        out.uv0 = {uvMin.x + (uvMax.x - uvMin.x) * u, uvMin.y + (uvMax.y - uvMin.y) * v};
        return out;
    };
    for (int row = 0; row < kGridCells; ++row) {
        for (int column = 0; column < kGridCells; ++column) {
            // Corners go round the cell in order: bottom left, top left, top right, bottom right.
            mesh.AddUIVertexQuad(std::array<Engine::UIVertex, 4>{vertex(column, row), vertex(column, row + 1),
                                                                 vertex(column + 1, row + 1), vertex(column + 1, row)});
        }
    }
}
