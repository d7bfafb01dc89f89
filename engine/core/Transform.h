#pragma once
// The placement of a game object and its place in the scene tree.
//
// Every game object has exactly one Transform, its first component. Local
// values are relative to the parent: position, rotation as Euler angles in
// degrees (applied about z, then x, then y), and scale.
// World values combine the chain of parents.
//
// The children of a transform are in sibling order; that order is the order
// of GetChild, of Find and of every depth-first walk of the tree.
//
// A game object's transform may be of a class derived from Transform (the UI
// rectangle is one): GameObject::Create<T> makes an object with one, and
// AddComponent<T> on an object that has a plain Transform puts a T in its
// place, keeping the local values and every handle to the old transform,
// which then reads the new one. GetComponent<T>() and HandleCast<T>() of the
// transform find it.

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace Engine {

class Transform : public Component {
public:
    Vector3 localPosition() const noexcept { return m_localPosition; }
    void SetLocalPosition(Vector3 value) noexcept {
        Store(m_localPosition, value);
        OnLocalPositionWritten();
    }
    Vector3 localEulerAngles() const noexcept { return m_localEulerAngles; }
    void SetLocalEulerAngles(Vector3 degrees) noexcept { Store(m_localEulerAngles, degrees); }
    Vector3 localScale() const noexcept { return m_localScale; }
    void SetLocalScale(Vector3 value) noexcept { Store(m_localScale, value); }
    // SetLocalScale({xy.x, xy.y, the local z}), with the two values it writes
    // compared in one go.
    void SetLocalScaleXY(Vector2 xy) noexcept { StoreXY(m_localScale, xy); }

    // World position through every parent's scale, rotation and position.
    Vector3 position() const noexcept;
    void SetPosition(Vector3 world) noexcept;
    // World rotation as Euler angles (z, x, y order as above).
    Vector3 eulerAngles() const noexcept;
    void SetEulerAngles(Vector3 degrees) noexcept;
    // The product of the local scales up the chain (rotations ignored).
    Vector3 lossyScale() const noexcept;

    // Maps a point of this transform's local space to world space, and back.
    Vector3 TransformPoint(Vector3 local) const noexcept;
    Vector3 InverseTransformPoint(Vector3 world) const noexcept;

    Handle<Transform> parent() const noexcept;
    // The parent's transform, null at a root: parent() without the handle.
    Transform* parentTransform() const noexcept;
    Handle<Transform> root() const noexcept;
    // Moves this object (with its subtree) under `parent`, as its last child;
    // a null parent makes it a root of its scene. With worldPositionStays the
    // local values change so that the world placement stays; otherwise the
    // local values are kept. Moving under a parent of another scene moves the
    // subtree to that scene. Activation follows the new parent.
    // Throws InvalidOperationException when `parent` is this transform or one
    // of its descendants.
    void SetParent(const Handle<Transform>& parent, bool worldPositionStays = true);

    std::size_t childCount() const noexcept;
    // Throws ArgumentOutOfRangeException outside 0 .. childCount() - 1.
    Handle<Transform> GetChild(std::size_t index) const;
    // Index among the parent's children (or the scene's roots).
    std::size_t GetSiblingIndex() const noexcept;
    // Moves to that index among its siblings; indices past the end mean last.
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Makes every child a root of this object's scene (sibling order kept,
    // local values kept as by SetParent(nullptr, false)).
    void DetachChildren();

    // A direct child by name, or a path of names below this transform
    // ("Window/Title"); inactive children count. Null when there is none.
    Handle<Transform> Find(std::string_view path) const;
    bool IsChildOf(const Handle<Transform>& ancestor) const noexcept;

    // A number that changes whenever this transform's world placement may
    // have changed: a local position, rotation or scale written with another
    // value here or on any ancestor, or a new parent here or above
    // (SetParent, DetachChildren; a transform put in place is new). Numbers
    // only grow, process-wide, so something computed from the world placement
    // stays right while the number it was computed at is still the one given.
    // Walks the parent chain.
    std::uint64_t WorldPlacementVersion() const noexcept;
    // The same number for this transform's own local values and parent only.
    std::uint64_t LocalPlacementVersion() const noexcept { return m_placementVersion; }

protected:
    Transform() = default;

    // For transforms that keep values of their own beside the local position
    // (the UI rectangle). Called after the change, on the main thread.
    //
    // The local position was written through this class: SetLocalPosition or
    // SetPosition.
    virtual void OnLocalPositionWritten() noexcept {}
    // The object has a new parent (or became a root), or this transform has
    // just been put in place. With positionWritten the engine has set the
    // local position for the new place (SetParent keeping the world
    // placement, or the values taken over from the plain transform replaced);
    // otherwise the local values were carried over unchanged and a derived
    // transform may place itself from its own values.
    virtual void OnParentChanged(bool positionWritten) noexcept { static_cast<void>(positionWritten); }

    // Writes the local position without calling OnLocalPositionWritten.
    void StoreLocalPosition(Vector3 value) noexcept { Store(m_localPosition, value); }
    // The same for (xy.x, xy.y, the local z), with the two values it writes
    // compared in one go. Always inline, as the rectangles' anchored position
    // that writes it every frame for the lane's units.
    [[gnu::always_inline]] void StoreLocalPositionXY(Vector2 xy) noexcept { StoreXY(m_localPosition, xy); }

private:
    friend class GameObject;
    friend struct Detail::World;

    // Writes a local value, counting it as a change of placement unless it
    // holds the same bits already.
    void Store(Vector3& field, Vector3 value) noexcept {
        if (std::memcmp(&field, &value, sizeof value) != 0) {
            field = value;
            PlacementChanged();
        }
    }
    // The same for the x and y of `field`, its z kept, both compared in one go.
    [[gnu::always_inline]] void StoreXY(Vector3& field, Vector2 xy) noexcept {
        std::uint64_t before = 0;
        std::uint64_t after = 0;
        std::memcpy(&before, &field, sizeof before);
        std::memcpy(&after, &xy, sizeof after);
        if (before != after) {
            field.x = xy.x;
            field.y = xy.y;
            PlacementChanged();
        }
    }
    void PlacementChanged() noexcept { m_placementVersion = ++s_placementClock; }

    static inline std::uint64_t s_placementClock = 0;

    Vector3 m_localPosition{};
    Vector3 m_localEulerAngles{};
    Vector3 m_localScale = Vector3::One();
    std::uint64_t m_placementVersion = ++s_placementClock;
};

} // namespace Engine
