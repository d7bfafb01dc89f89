/*
 * Converts placement between an object's own space and the world by walking the chain of parent
 * game objects, and rearranges that chain. Position, angles and scale are stored relative to the
 * parent, so world values are computed on each read and converted back through the parent on each
 * write. The hierarchy itself lives in the game objects: a parent's child list, or the scene's
 * root list, owns each object through a unique_ptr, and the methods that reparent or reorder move
 * those pointers. SetParent and DetachChildren finish the links first, then announce the parent
 * change, then settle the active state.
 */
#include "engine/core/Transform.h"

#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/World.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace Engine {

namespace {

constexpr float kDegrees = 57.29577951308232f;
constexpr float kRadians = 0.017453292519943295f;

// A rotation as a 3 x 3 matrix; Euler angles apply z, then x, then y.
struct Rotation {
    // Starts as the identity, so WorldRotation can multiply onto a fresh value.
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    // No turn at all: every angle +0, as most objects have.
    static bool IsUnturned(Vector3 degrees) {
        // Ors the raw bits instead of comparing with 0, because -0 == 0 holds: an x of -0 would
        // give +0 for -sin x where Unturned has -0. Such an angle takes the trigonometric path.
        return (std::bit_cast<std::uint32_t>(degrees.x) | std::bit_cast<std::uint32_t>(degrees.y) |
                std::bit_cast<std::uint32_t>(degrees.z)) == 0;
    }
    // FromEuler of no turn: the products below then give the identity, with
    // a -0 for -sin x.
    static constexpr Rotation Unturned() {
        Rotation r;
        r.m[1][2] = -0.0f;
        return r;
    }

    static Rotation FromEuler(Vector3 degrees) {
        if (IsUnturned(degrees)) {
            return Unturned();
        }
        const float cx = std::cos(degrees.x * kRadians), sx = std::sin(degrees.x * kRadians);
        const float cy = std::cos(degrees.y * kRadians), sy = std::sin(degrees.y * kRadians);
        const float cz = std::cos(degrees.z * kRadians), sz = std::sin(degrees.z * kRadians);
        // Ry * Rx * Rz
        Rotation r;
        r.m[0][0] = cy * cz + sy * sx * sz;
        r.m[0][1] = -cy * sz + sy * sx * cz;
        r.m[0][2] = sy * cx;
        r.m[1][0] = cx * sz;
        r.m[1][1] = cx * cz;
        r.m[1][2] = -sx;
        r.m[2][0] = -sy * cz + cy * sx * sz;
        r.m[2][1] = sy * sz + cy * sx * cz;
        r.m[2][2] = cy * cx;
        return r;
    }

    // Maps any finite angle into 0 (included) to 360 (excluded). fmod keeps the sign, so -90 stays
    // -90 and becomes 270 by the addition; 450 becomes 90.
    static float Normalize(float degrees) {
        float value = std::fmod(degrees, 360.0f);
        if (value < 0.0f) {
            value += 360.0f;
        }
        // Round away the float noise of the trigonometry near whole degrees.
        const float rounded = std::round(value * 10000.0f) / 10000.0f;
        // The rounding can itself reach 360: 359.99997 rounds up to 360, which must read as 0 to
        // stay in range.
        return rounded >= 360.0f ? 0.0f : rounded;
    }

    // Inverts FromEuler by reading single entries of Ry * Rx * Rz: -m[1][2] is sin x, m[0][2] /
    // m[2][2] is tan y and m[1][0] / m[1][1] is tan z. x comes out of asin, so it lies within 90
    // degrees of zero before normalizing; other angles come back as an equal turn in different
    // numbers, for example (180, 0, 0) as (0, 180, 180).
    Vector3 ToEuler() const {
        // Products of several matrices can drift slightly past 1, where asin would give NaN.
        const float sx = std::clamp(-m[1][2], -1.0f, 1.0f);
        const float x = std::asin(sx);
        float y = 0.0f;
        float z = 0.0f;
        if (std::fabs(sx) < 0.9999f) {
            y = std::atan2(m[0][2], m[2][2]);
            z = std::atan2(m[1][0], m[1][1]);
        } else {
            // Looking almost straight up or down (x beyond about 89.2 degrees), cos x nears 0, the
            // entries used above vanish, and y and z turn about the same axis. z is fixed at 0 and
            // y takes the whole turn: (90, 50, 20) reads back as (90, 30, 0).
            y = std::atan2(-m[2][0], m[0][0]);
        }
        return {Normalize(x * kDegrees), Normalize(y * kDegrees), Normalize(z * kDegrees)};
    }

    // The product applies b first, then this one, so a parent's rotation stands on the left of its
    // child's.
    Rotation operator*(const Rotation& b) const {
        Rotation r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
            }
        }
        return r;
    }

    // For a pure rotation the transpose is the inverse, which spares a general matrix inversion.
    // That holds because scale is never put into the matrix.
    Rotation Transposed() const {
        Rotation r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                r.m[i][j] = m[j][i];
            }
        }
        return r;
    }

    Vector3 Apply(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // Transposed().Apply(v), reading the entries in place.
    Vector3 ApplyTransposed(Vector3 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
};

// The rotation of no turn with its entries known where it is applied: the
// products by 1 fold away (they are exact) and those by 0 stay, so a point
// is turned to the same bits as through the matrix FromEuler builds.
constexpr Rotation kUnturned = Rotation::Unturned();

// Out of line, so that a walk up a chain of unturned objects keeps to a
// small frame.
[[gnu::noinline]] Vector3 TurnedBy(Vector3 degrees, Vector3 v) { return Rotation::FromEuler(degrees).Apply(v); }
[[gnu::noinline]] Vector3 TurnedBackBy(Vector3 degrees, Vector3 v) {
    return Rotation::FromEuler(degrees).ApplyTransposed(v);
}

// FromEuler(degrees).Apply(v).
Vector3 Turn(Vector3 degrees, Vector3 v) {
    return Rotation::IsUnturned(degrees) ? kUnturned.Apply(v) : TurnedBy(degrees, v);
}

// FromEuler(degrees).Transposed().Apply(v): the turn undone.
Vector3 TurnBack(Vector3 degrees, Vector3 v) {
    return Rotation::IsUnturned(degrees) ? kUnturned.ApplyTransposed(v) : TurnedBackBy(degrees, v);
}

// Walks from the object up to its root and puts each ancestor on the left, giving root * ... *
// parent * own. Scales along the way are left out.
Rotation WorldRotation(const Transform* transform) {
    Rotation result;
    for (Handle<Transform> t(const_cast<Transform*>(transform)); t; t = t->parent()) {
        result = Rotation::FromEuler(t->localEulerAngles()) * result;
    }
    return result;
}

// An axis scaled to 0 is flattened and cannot be recovered; answering 0 keeps infinities and NaN
// out of the inverse conversions.
float SafeInverse(float value) { return value == 0.0f ? 0.0f : 1.0f / value; }

} // namespace

// Scales, then turns, then moves, and hands the result to the parent, which does the same in its
// own space. With scale 2, a z turn of 90 and position (5, 0, 0), the point (1, 0, 0) becomes (2,
// 0, 0), (0, 2, 0), then (5, 2, 0).
Vector3 Transform::TransformPoint(Vector3 local) const noexcept {
    const Vector3 scaled = Vector3::Scale(m_localScale, local);
    Vector3 point = Turn(m_localEulerAngles, scaled) + m_localPosition;
    if (GameObject* parentObject = m_gameObject->m_parent) {
        point = parentObject->GetTransform().TransformPoint(point);
    }
    return point;
}

// Undoes TransformPoint in the opposite order: the outermost ancestor is undone first by the
// recursion, then this object's move, turn and scale. On an axis with scale 0 the result is 0, so
// the round trip does not hold there.
Vector3 Transform::InverseTransformPoint(Vector3 world) const noexcept {
    Vector3 point = world;
    if (GameObject* parentObject = m_gameObject->m_parent) {
        point = parentObject->GetTransform().InverseTransformPoint(point);
    }
    const Vector3 unrotated = TurnBack(m_localEulerAngles, point - m_localPosition);
    return {unrotated.x * SafeInverse(m_localScale.x), unrotated.y * SafeInverse(m_localScale.y),
            unrotated.z * SafeInverse(m_localScale.z)};
}

Vector3 Transform::position() const noexcept {
    GameObject* parentObject = m_gameObject->m_parent;
    // The local position is already expressed in the parent's space, so the object's own turn and
    // scale take no part.
    return parentObject ? parentObject->GetTransform().TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 world) noexcept {
    GameObject* parentObject = m_gameObject->m_parent;
    Store(m_localPosition, parentObject ? parentObject->GetTransform().InverseTransformPoint(world) : world);
    OnLocalPositionWritten();
}

Vector3 Transform::eulerAngles() const noexcept { return WorldRotation(this).ToEuler(); }

// A root stores the angles as given, so 370 stays 370 in the local value. Under a parent they pass
// through ToEuler and are stored normalized, possibly as a different triple for the same turn.
void Transform::SetEulerAngles(Vector3 degrees) noexcept {
    GameObject* parentObject = m_gameObject->m_parent;
    if (!parentObject) {
        Store(m_localEulerAngles, degrees);
        return;
    }
    const Rotation parentRotation = WorldRotation(&parentObject->GetTransform());
    // World = parent * local, hence local = inverse parent * world.
    Store(m_localEulerAngles, (parentRotation.Transposed() * Rotation::FromEuler(degrees)).ToEuler());
}

// Multiplies the scales axis by axis and ignores rotations, so it is exact only while no turned
// object sits under an unevenly scaled one.
Vector3 Transform::lossyScale() const noexcept {
    Vector3 scale = m_localScale;
    for (GameObject* object = m_gameObject->m_parent; object; object = object->m_parent) {
        scale = Vector3::Scale(scale, object->GetTransform().m_localScale);
    }
    return scale;
}

Handle<Transform> Transform::parent() const noexcept {
    GameObject* parentObject = m_gameObject->m_parent;
    return parentObject ? parentObject->transform() : Handle<Transform>();
}

Transform* Transform::parentTransform() const noexcept {
    GameObject* parentObject = m_gameObject->m_parent;
    return parentObject ? &parentObject->GetTransform() : nullptr;
}

// Takes the highest version on the path to the root, so a change of an ancestor shows without
// visiting its descendants. A new version number must exceed the others on the path, or the
// maximum hides it.
std::uint64_t Transform::WorldPlacementVersion() const noexcept {
    std::uint64_t version = m_placementVersion;
    for (const GameObject* object = m_gameObject->m_parent; object; object = object->m_parent) {
        version = std::max(version, object->GetTransform().m_placementVersion);
    }
    return version;
}

Handle<Transform> Transform::root() const noexcept {
    GameObject* object = m_gameObject;
    while (object->m_parent) {
        object = object->m_parent;
    }
    return object->transform();
}

// Counts the object as a child of itself, which SetParent relies on to refuse an object as its own
// parent. Null gives false.
bool Transform::IsChildOf(const Handle<Transform>& ancestor) const noexcept {
    const Transform* target = ancestor.Get();
    if (!target) {
        return false;
    }
    for (GameObject* object = m_gameObject; object; object = object->m_parent) {
        if (&object->GetTransform() == target) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(const Handle<Transform>& newParent, bool worldPositionStays) {
    auto& world = Detail::World::Require("Transform::SetParent");
    GameObject& self = *m_gameObject;
    GameObject* target = nullptr;
    if (newParent != nullptr) {
        Transform& parentTransform = *newParent;
        if (parentTransform.IsChildOf(Handle<Transform>(this))) {
            throw InvalidOperationException("Cannot make '" + self.name() + "' a child of '" + parentTransform.name() +
                                            "': that is the object itself or one of its descendants.");
        }
        target = parentTransform.m_gameObject;
    }
    // Asking for the present parent changes nothing, not even the place among the siblings.
    if (target == self.m_parent) {
        return;
    }
    // The world placement must be read before the object is detached, since these calls walk the
    // old parent chain.
    const Vector3 worldPosition = position();
    const Rotation worldRotation = WorldRotation(this);
    const Vector3 worldScale = lossyScale();

    // An object that becomes a root stays in its own scene; under a new parent it joins the
    // parent's scene.
    Detail::SceneData* scene = target ? target->m_scene : self.m_scene;
    std::unique_ptr<GameObject> owned = world.Detach(self);
    if (target) {
        self.m_parent = target;
        target->m_children.push_back(std::move(owned));
        target->ShapeChanged();
    } else {
        scene->roots.push_back(std::move(owned));
    }
    if (scene != self.m_scene) {
        world.SetScene(self, scene);
    }
    PlacementChanged();
    if (target && target->IsDestroying() && !self.IsDestroying()) {
        // It now goes with its new parent.
        world.MarkTree(self);
    }

    // Without worldPositionStays the local values are kept and the object moves along with its new
    // parent's space. With it, they are recomputed from the saved world values: world scale 2
    // under a parent of scale 4 becomes local scale 0.5. A parent scale of 0 gives local scale 0
    // on that axis.
    if (worldPositionStays) {
        m_localPosition = target ? target->GetTransform().InverseTransformPoint(worldPosition) : worldPosition;
        if (target) {
            const Rotation parentRotation = WorldRotation(&target->GetTransform());
            m_localEulerAngles = (parentRotation.Transposed() * worldRotation).ToEuler();
            const Vector3 parentScale = target->GetTransform().lossyScale();
            m_localScale = {worldScale.x * SafeInverse(parentScale.x), worldScale.y * SafeInverse(parentScale.y),
                            worldScale.z * SafeInverse(parentScale.z)};
        } else {
            m_localEulerAngles = worldRotation.ToEuler();
            m_localScale = worldScale;
        }
    }
    OnParentChanged(worldPositionStays);
    const bool parentActive = target ? target->m_activeInHierarchy : true;
    // Syncs only when the effective state really changes, such as an active object moved under an
    // inactive parent. It comes last, when links, scene and local placement are already set.
    if ((parentActive && self.m_activeSelf) != self.m_activeInHierarchy) {
        world.SyncTree(self);
    }
}

std::size_t Transform::childCount() const noexcept { return m_gameObject->m_children.size(); }

Handle<Transform> Transform::GetChild(std::size_t index) const {
    const auto& children = m_gameObject->m_children;
    if (index >= children.size()) {
        throw ArgumentOutOfRangeException("Child index " + std::to_string(index) + " is out of range for '" + name() +
                                          "', which has " + std::to_string(children.size()) + " children.");
    }
    return children[index]->transform();
}

std::size_t Transform::GetSiblingIndex() const noexcept {
    auto& siblings = Detail::World::Current()->Siblings(*m_gameObject);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == m_gameObject) {
            return i;
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto& siblings = Detail::World::Require("Transform::SetSiblingIndex").Siblings(*m_gameObject);
    const std::size_t from = GetSiblingIndex();
    // An index past the end means the last place. The subtraction relies on the list holding at
    // least this object.
    const std::size_t to = std::min(index, siblings.size() - 1);
    if (from < to) {
        // Rotating shifts the objects in between by one and keeps their order: in A B C D, moving
        // A to 2 gives B C A D, and the other branch moving D to 1 gives A D B C.
        std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(from),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    siblings.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    } else if (to < from) {
        std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(to),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    }
    m_gameObject->ShapeChanged();
}

void Transform::SetAsLastSibling() {
    auto& siblings = Detail::World::Require("Transform::SetAsLastSibling").Siblings(*m_gameObject);
    SetSiblingIndex(siblings.size() - 1);
}

// Makes the children roots of this object's scene, appended in their order. Their local values are
// kept, so they are now read as world values and the children may visibly jump.
void Transform::DetachChildren() {
    auto& world = Detail::World::Require("Transform::DetachChildren");
    GameObject& self = *m_gameObject;
    Detail::GameObjectList children = std::move(self.m_children);
    // A moved-from list has no guaranteed content, so it is emptied explicitly.
    self.m_children.clear();
    self.ShapeChanged();
    std::vector<Handle<GameObject>> moved;
    for (auto& child : children) {
        child->m_parent = nullptr;
        child->GetTransform().PlacementChanged();
        moved.emplace_back(child.get());
        self.m_scene->roots.push_back(std::move(child));
    }
    // Notified only after every child has been moved, so no callback meets a half-emptied
    // hierarchy. Handles are kept because the unique_ptrs now belong to the root list.
    for (const auto& handle : moved) {
        handle->GetTransform().OnParentChanged(false);
    }
    for (const auto& handle : moved) {
        GameObject* child = handle.Get();
        // A root has no parent to hold it inactive, so its own flag alone decides: a child that
        // was off merely because of this object comes on here.
        if (child && child->m_activeSelf != child->m_activeInHierarchy) {
            world.SyncTree(*child);
        }
    }
}

// Follows the path one level per part, from the direct children down, and inactive objects count
// too. Empty parts are skipped, so "/A//B/" equals "A/B", while "" and "/" find nothing.
Handle<Transform> Transform::Find(std::string_view path) const {
    const GameObject* current = m_gameObject;
    bool any = false;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty()) {
            any = true;
            const GameObject* next = nullptr;
            for (const auto& child : current->m_children) {
                if (child->name() == part) {
                    next = child.get();
                    // The first child of that name wins and there is no going back: with two
                    // children "A" where only the second has a "B", "A/B" finds nothing.
                    break;
                }
            }
            current = next;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return any && current ? current->transform() : Handle<Transform>();
}

} // namespace Engine
