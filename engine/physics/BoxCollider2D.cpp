#include "engine/physics/BoxCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/OrientedBox.h"

namespace Engine {

Detail::OrientedBox BoxCollider2D::WorldShape() const {
    // Three points fix an affine placement: the centre and the middles of two
    // sides; the corners are the centre plus or minus both half axes.
    const Transform& placement = gameObject()->GetTransform();
    const Vector2 half = m_size * 0.5f;
    const Vector2 centreAt = offset();
    const Vector3 centre = placement.TransformPoint(Vector3(centreAt));
    const Vector3 side = placement.TransformPoint(Vector3(centreAt.x + half.x, centreAt.y));
    const Vector3 top = placement.TransformPoint(Vector3(centreAt.x, centreAt.y + half.y));
    Detail::OrientedBox box;
    box.centre = {centre.x, centre.y};
    box.halfX = {side.x - centre.x, side.y - centre.y};
    box.halfY = {top.x - centre.x, top.y - centre.y};
    return box;
}

} // namespace Engine
