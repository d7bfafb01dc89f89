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
inline bool Overlaps(const OrientedBox& a, const OrientedBox& b) noexcept {
    if (!a.Bounds().Overlaps(b.Bounds())) {
        return false;
    }
    const Vector2 apart = b.centre - a.centre;
    const auto dot = [](Vector2 p, Vector2 q) { return p.x * q.x + p.y * q.y; };
    const Vector2 axes[4] = {
        {-a.halfX.y, a.halfX.x}, {-a.halfY.y, a.halfY.x}, {-b.halfX.y, b.halfX.x}, {-b.halfY.y, b.halfY.x}};
    for (const Vector2& axis : axes) {
        const float distance = std::fabs(dot(apart, axis));
        const float reach = std::fabs(dot(a.halfX, axis)) + std::fabs(dot(a.halfY, axis)) +
                            std::fabs(dot(b.halfX, axis)) + std::fabs(dot(b.halfY, axis));
        if (distance > reach) {
            return false;
        }
    }
    return true;
}

} // namespace Engine::Detail
