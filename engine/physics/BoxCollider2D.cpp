#include "engine/physics/BoxCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/BoxPlacement.h"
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
    // The quick path of PlaceQuickly; a level turned about another axis than
    // the screen normal takes the transform's own general path instead, and a
    // box whose points leave the finite range on the way is made again through
    // every step of the general formula, which decides how it fails.
    const Vector2 half = m_size * 0.5f;
    const Vector2 at = offset();
    Detail::OrientedBox box;
    switch (Detail::PlaceQuickly(at, half, placement, levels, box)) {
    case Detail::QuickPlacing::Placed:
        return box;
    case Detail::QuickPlacing::Tilted:
        return FromPoints(placement.TransformPoint(Vector3(at)), placement.TransformPoint(Vector3(at.x + half.x, at.y)),
                          placement.TransformPoint(Vector3(at.x, at.y + half.y)));
    case Detail::QuickPlacing::Overflow:
        break;
    }
    return FullSteps(placement, levels);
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
