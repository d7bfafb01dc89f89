#include "engine/physics/BoxCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/OrientedBox.h"

#include <cmath>

namespace Engine {

namespace {

constexpr float kRadians = 0.017453292519943295f;

} // namespace

// `levels(level, i)` gives the transform above `level`, the i-th of the
// chain from the object's own (0), or null past the root.
template <class Levels>
Detail::OrientedBox BoxCollider2D::ShapeThrough(const Transform& placement, Levels levels) const {
    // Three points fix an affine placement: the centre and the middles of two
    // sides; the corners are the centre plus or minus both half axes. They go
    // up the parent chain together, each level's turn worked out once; a
    // level turned about another axis than the screen normal takes the
    // transform's own general path instead.
    //
    // Most levels are not turned at all, and many are not scaled either: for
    // those only the products and sums that can change a finite value are
    // made (a product by one or by zero leaves a finite value as it is, the
    // sign of a zero aside, which no test of the box reads). The depth the
    // points keep is never read on this path, so it is not carried. Should a
    // point leave the finite range on the way, the box is made again through
    // every step of the general formula, which decides how it fails.
    const Vector2 half = m_size * 0.5f;
    const Vector2 at = offset();
    // The points' coordinates, kept apart so that they stay in registers.
    float x0 = at.x, x1 = at.x + half.x, x2 = at.x;
    float y0 = at.y, y1 = at.y, y2 = at.y + half.y;
    std::size_t depth = 0;
    for (const Transform* level = &placement; level != nullptr;) {
        const Vector3 turn = level->localEulerAngles();
        if (turn.x != 0.0f || turn.y != 0.0f) {
            return FromPoints(placement.TransformPoint(Vector3(at)),
                              placement.TransformPoint(Vector3(at.x + half.x, at.y)),
                              placement.TransformPoint(Vector3(at.x, at.y + half.y)));
        }
        const Vector3 scale = level->localScale();
        const Vector3 move = level->localPosition();
        if (turn.z != 0.0f) {
            const float c = std::cos(turn.z * kRadians);
            const float s = std::sin(turn.z * kRadians);
            const auto turnPoint = [&](float& x, float& y) {
                const float sx = x * scale.x;
                const float sy = y * scale.y;
                x = c * sx - s * sy + move.x;
                y = s * sx + c * sy + move.y;
            };
            turnPoint(x0, y0);
            turnPoint(x1, y1);
            turnPoint(x2, y2);
        } else if (scale.x != 1.0f || scale.y != 1.0f) {
            x0 = x0 * scale.x + move.x;
            x1 = x1 * scale.x + move.x;
            x2 = x2 * scale.x + move.x;
            y0 = y0 * scale.y + move.y;
            y1 = y1 * scale.y + move.y;
            y2 = y2 * scale.y + move.y;
        } else {
            x0 += move.x;
            x1 += move.x;
            x2 += move.x;
            y0 += move.y;
            y1 += move.y;
            y2 += move.y;
        }
        level = levels(level, ++depth);
    }
    const bool finite = std::isfinite(x0) && std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y0) &&
                        std::isfinite(y1) && std::isfinite(y2);
    if (!finite) {
        return FullSteps(placement, levels);
    }
    return FromPoints({x0, y0}, {x1, y1}, {x2, y2});
}

// The same placement with every product and sum of the general formula made,
// for boxes whose points leave the finite range on the way.
template <class Levels>
Detail::OrientedBox BoxCollider2D::FullSteps(const Transform& placement, Levels levels) const {
    const Vector2 half = m_size * 0.5f;
    const Vector2 at = offset();
    Vector3 points[3] = {Vector3(at), Vector3(at.x + half.x, at.y), Vector3(at.x, at.y + half.y)};
    std::size_t depth = 0;
    for (const Transform* level = &placement; level != nullptr;) {
        const Vector3 turn = level->localEulerAngles();
        const Vector3 scale = level->localScale();
        const Vector3 move = level->localPosition();
        const float c = turn.z == 0.0f ? 1.0f : std::cos(turn.z * kRadians);
        const float s = turn.z == 0.0f ? 0.0f : std::sin(turn.z * kRadians);
        for (Vector3& p : points) {
            const Vector3 scaled{p.x * scale.x, p.y * scale.y, p.z * scale.z};
            p = {c * scaled.x - s * scaled.y + move.x, s * scaled.x + c * scaled.y + move.y, scaled.z + move.z};
        }
        level = levels(level, ++depth);
    }
    return FromPoints(points[0], points[1], points[2]);
}

Detail::OrientedBox BoxCollider2D::FromPoints(Vector3 centre, Vector3 sideX, Vector3 sideY) noexcept {
    Detail::OrientedBox box;
    box.centre = {centre.x, centre.y};
    box.halfX = {sideX.x - centre.x, sideX.y - centre.y};
    box.halfY = {sideY.x - centre.x, sideY.y - centre.y};
    return box;
}

Detail::OrientedBox BoxCollider2D::WorldShape() const {
    return ShapeThrough(gameObject()->GetTransform(),
                        [](const Transform* level, std::size_t) { return level->parentTransform(); });
}

Detail::OrientedBox BoxCollider2D::WorldShapeAlong(std::span<const Transform* const> chain) const {
    return ShapeThrough(*chain.front(), [chain](const Transform*, std::size_t i) -> const Transform* {
        return i < chain.size() ? chain[i] : nullptr;
    });
}

} // namespace Engine
