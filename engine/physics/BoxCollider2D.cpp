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
    const Vector2 half = m_size * 0.5f;
    const Vector2 at = offset();
    Vector3 points[3] = {Vector3(at), Vector3(at.x + half.x, at.y), Vector3(at.x, at.y + half.y)};
    bool general = false;
    std::size_t depth = 0;
    for (const Transform* level = &placement; level != nullptr;) {
        const Vector3 turn = level->localEulerAngles();
        if (turn.x != 0.0f || turn.y != 0.0f) {
            general = true;
            break;
        }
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
    if (general) {
        points[0] = placement.TransformPoint(Vector3(at));
        points[1] = placement.TransformPoint(Vector3(at.x + half.x, at.y));
        points[2] = placement.TransformPoint(Vector3(at.x, at.y + half.y));
    }
    Detail::OrientedBox box;
    box.centre = {points[0].x, points[0].y};
    box.halfX = {points[1].x - points[0].x, points[1].y - points[0].y};
    box.halfY = {points[2].x - points[0].x, points[2].y - points[0].y};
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
