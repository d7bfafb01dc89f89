#pragma once
// An image drawn as a trapezoid: its top edge is narrowed on each side by
// _topInset times the rectangle's width (0 gives the plain rectangle, 0.5 a
// triangle), its bottom edge is the rectangle's. The sprite is stretched over
// it row by row: each row of the picture spans the trapezoid's width at that
// height. The mesh is a grid of small quads, so that the stretch stays even
// across the triangles. The image's type, fill and aspect settings do not
// apply.
//
// Main thread only.

#include "engine/ui/Image.h"

class TrapezoidImage : public Engine::Image {
public:
    // Quads along each axis of the mesh.
    static constexpr int kGridCells = 8;

    // Fraction of the width taken off each end of the top edge; clamped to
    // 0 .. 0.5 when drawn.
    float topInset() const noexcept { return _topInset; }
    void SetTopInset(float value) noexcept {
        _topInset = value;
        SetVerticesDirty();
    }

protected:
    void OnPopulateMesh(Engine::VertexHelper& mesh) override;

private:
    float _topInset = 0.0f;
};
