#pragma once
// A box in world space: a centre and two half axes (from the centre to the
// middle of a side), so a rotated, mirrored or sheared rectangle is a
// parallelogram with corners centre +- halfX +- halfY.

#include "engine/core/Vector.h"

#include <cmath>

namespace Engine::Detail {

struct Bounds2D {
    Vector2 min{};
    Vector2 max{};

    bool Overlaps(const Bounds2D& other) const noexcept {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y;
    }
};

struct OrientedBox {
    Vector2 centre{};
    Vector2 halfX{};
    Vector2 halfY{};

    Bounds2D Bounds() const noexcept {
        const Vector2 reach{std::fabs(halfX.x) + std::fabs(halfY.x), std::fabs(halfX.y) + std::fabs(halfY.y)};
        return {centre - reach, centre + reach};
    }
};

// Whether two boxes share a point (touching counts), by separating axes: the
// world axes (the bounds), then the normals of the four sides. Exact for any
// parallelograms, flat or point-like ones included.
//
// The four normals are tested together, one a lane: each lane makes the
// products and sums that a test of its axis alone would, in the same order,
// so the answer is that of the tests made one by one.
inline bool Overlaps(const OrientedBox& a, const OrientedBox& b) noexcept {
    if (!a.Bounds().Overlaps(b.Bounds())) {
        return false;
    }
    using Lanes = float __attribute__((vector_size(16)));
    using LaneBits = int __attribute__((vector_size(16)));
    const Vector2 apart = b.centre - a.centre;
    // The normals (-h.y, h.x) of the half axes a.halfX, a.halfY, b.halfX, b.halfY.
    const Lanes normalX{-a.halfX.y, -a.halfY.y, -b.halfX.y, -b.halfY.y};
    const Lanes normalY{a.halfX.x, a.halfY.x, b.halfX.x, b.halfY.x};
    const auto size = [normalX, normalY](Vector2 p) {
        const Lanes dot = Lanes{p.x, p.x, p.x, p.x} * normalX + Lanes{p.y, p.y, p.y, p.y} * normalY;
        constexpr LaneBits kSize{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff}; // all but the sign bits
        return reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(dot) & kSize);
    };
    const Lanes distance = size(apart);
    const Lanes reach = size(a.halfX) + size(a.halfY) + size(b.halfX) + size(b.halfY);
    const LaneBits apartOnAny = distance > reach;
    return (apartOnAny[0] | apartOnAny[1] | apartOnAny[2] | apartOnAny[3]) == 0;
}

} // namespace Engine::Detail
