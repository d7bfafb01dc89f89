#pragma once
// A rectangle collider: `size` (width and height in the object's local units)
// centred on `offset`. Scaled, rotated and mirrored with its object (see
// Collider2D.h); a non-uniform scale under a rotated parent makes it a
// parallelogram, which is tested as such.

#include "engine/physics/Collider2D.h"

namespace Engine {

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() = default;

    Vector2 size() const noexcept { return m_size; }
    void SetSize(Vector2 value) noexcept { Write(m_size, value); }

    Detail::OrientedBox WorldShape() const override;
    Detail::OrientedBox WorldShapeAlong(std::span<const Transform* const> chain) const override;

private:
    template <class Levels>
    Detail::OrientedBox ShapeThrough(const Transform& placement, Levels levels) const;
    template <class Levels>
    Detail::OrientedBox FullSteps(const Transform& placement, Levels levels) const;
    // The box of the world points of the centre and of two sides' middles.
    static Detail::OrientedBox FromPoints(Vector3 centre, Vector3 sideX, Vector3 sideY) noexcept;

    Vector2 m_size = Vector2::One();
};

} // namespace Engine
