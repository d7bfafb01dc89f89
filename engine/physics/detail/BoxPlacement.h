#pragma once
// The quick placement of a box up its parent chain, shared by BoxCollider2D
// and the physics world's step (which runs it inline for the boxes that
// moved). Internal to engine/physics.

#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/physics/detail/OrientedBox.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Engine::Detail {

enum class QuickPlacing {
    Placed,   // the box is written
    Tilted,   // a level is turned about another axis than the screen normal
    Overflow, // a point left the finite range on the way
};

// Three points fix an affine placement: the centre and the middles of two
// sides; the corners are the centre plus or minus both half axes. They go up
// the parent chain together, each level's turn worked out once.
//
// Most levels are not turned at all, and many are not scaled either: for
// those only the products and sums that can change a finite value are made (a
// product by one or by zero leaves a finite value as it is, the sign of a zero
// aside, which no test of the box reads). The depth the points keep is never
// read on this path, so it is not carried. A tilted level or a point that
// leaves the finite range writes nothing; the caller then takes the general
// path, which decides how such a box comes out.
//
// `levels(level, i)` gives the transform above `level`, the i-th of the chain
// from the object's own (0), or null past the root; `seen(level)` is called
// for each level as it is read (all of them, unless one is tilted).
template <class Levels, class Seen>
inline QuickPlacing PlaceQuickly(Vector2 at, Vector2 half, const Transform& placement, Levels levels, Seen seen,
                                 OrientedBox& out) noexcept {
    constexpr float kRadians = 0.017453292519943295f;
    // The points' coordinates, kept apart so that they stay in registers.
    float x0 = at.x, x1 = at.x + half.x, x2 = at.x;
    float y0 = at.y, y1 = at.y, y2 = at.y + half.y;
    std::size_t depth = 0;
    for (const Transform* level = &placement; level != nullptr;) {
        seen(*level);
        // The tests read the values' bits: a value is a zero of either sign
        // when its bits past the sign are clear, and 1 only as its one
        // pattern; a NaN is neither, as it compares.
        const Vector3 turn = level->localEulerAngles();
        if (((std::bit_cast<std::uint32_t>(turn.x) | std::bit_cast<std::uint32_t>(turn.y)) << 1) != 0) {
            return QuickPlacing::Tilted;
        }
        const Vector3 scale = level->localScale();
        const Vector3 move = level->localPosition();
        constexpr std::uint32_t kOne = 0x3f800000u;
        if ((std::bit_cast<std::uint32_t>(turn.z) << 1) != 0) {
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
        } else if (std::bit_cast<std::uint32_t>(scale.x) != kOne || std::bit_cast<std::uint32_t>(scale.y) != kOne) {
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
        return QuickPlacing::Overflow;
    }
    out.centre = {x0, y0};
    out.halfX = {x1 - x0, y1 - y0};
    out.halfY = {x2 - x0, y2 - y0};
    return QuickPlacing::Placed;
}

} // namespace Engine::Detail
