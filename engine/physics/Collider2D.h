#pragma once
// Base of the 2D colliders: a shape on a game object that the 2D physics
// tests against the other colliders of its scene in every physics step.
//
// A collider takes part while it is enabled, its game object is active in the
// hierarchy and neither is being destroyed; its object's layer (0 to 31) and
// the collision matrix of Physics2D decide which colliders it meets. Two
// colliders that overlap, one of them at least a trigger, are reported to the
// TriggerHandler2D components of both objects (see Physics2D.h). Bodies play
// no part in that: colliders with or without a Rigidbody2D, of any body type,
// meet alike.
//
// The shape follows the object's world placement in each step: its position,
// rotation and scale, down the whole parent chain, so a mirrored (negatively
// scaled) object mirrors its box with its picture and a rotated one turns it.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace Engine {

class Transform;

namespace Detail {
struct OrientedBox;
struct PhysicsState;
class PhysicsWorld;
} // namespace Detail

class Collider2D : public Component {
public:
    // A trigger reports overlaps; this physics reports nothing else, so a pair
    // of colliders is reported only when one of them at least is a trigger.
    bool isTrigger() const noexcept { return m_isTrigger; }
    void SetIsTrigger(bool value) noexcept {
        if (value != m_isTrigger) {
            m_isTrigger = value;
            ++s_edits;
        }
    }

    // The shape's centre in the object's local space.
    Vector2 offset() const noexcept { return m_offset; }
    void SetOffset(Vector2 value) noexcept { Write(m_offset, value); }

    // The shape in world space, as the physics tests it now.
    virtual Detail::OrientedBox WorldShape() const = 0;
    // The same, with the object's transform and its ancestors up to the root
    // given in `chain` (as the physics keeps them), so they are not looked up.
    virtual Detail::OrientedBox WorldShapeAlong(std::span<const Transform* const> chain) const = 0;

    // Counts the collider's end as a switch-off too, however it is deleted
    // (a scene unloaded without callbacks, say).
    ~Collider2D() override;

protected:
    Collider2D() = default;
    void OnEnable() override;
    // Counts the switch-off and notes the collider (a derived collider that
    // has an OnDisable of its own calls this one).
    void OnDisable() override {
        if (s_switchedOffCount < kMostSwitchedOff) {
            s_switchedOff[s_switchedOffCount] = this;
        }
        ++s_switchedOffCount;
        ++s_disables;
    }
    // Writes a value that WorldShape reads beside the object's placement,
    // counting it as a change unless it holds the same bits already (the
    // physics then has nothing to read again).
    void Write(Vector2& field, Vector2 value) noexcept {
        if (std::memcmp(&field, &value, sizeof value) != 0) {
            field = value;
            ++m_shapeEdits;
            ++s_edits;
        }
    }

private:
    friend struct Detail::PhysicsState;
    friend class Detail::PhysicsWorld;
    // Counts the changes of any collider's shape values or trigger flag,
    // process-wide: while it stands, what a world keeps of them is right.
    static inline std::uint64_t s_edits = 0;
    // Counts the times any collider stopped taking part by being switched
    // off (disabled, deactivated or deleted; being destroyed is counted by
    // Detail::DestroyMarks): while it stands, no collider seen taking part
    // has been deleted.
    static inline std::uint64_t s_disables = 0;
    // The colliders switched off since the last step's worlds were collected
    // (the first kMostSwitchedOff of them; the count is of all): while every
    // switch-off a world has not seen is one of them, only their entries can
    // have stopped taking part by one.
    static constexpr std::size_t kMostSwitchedOff = 16;
    static inline const Collider2D* s_switchedOff[kMostSwitchedOff] = {};
    static inline std::uint64_t s_switchedOffCount = 0;
    // Counts the deletions of colliders alone: while it stands, a collider
    // pointer found earlier is still valid, and so is its object.
    static inline std::uint64_t s_deletions = 0;

    Vector2 m_offset{};
    std::uint32_t m_shapeEdits = 0; // counts the changes that Write made
    bool m_isTrigger = false;
    bool m_registered = false; // the physics of its scene knows it
};

} // namespace Engine
