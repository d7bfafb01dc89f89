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
// The three points' coordinates, kept apart so that they stay in registers.
struct QuickPoints {
    float x0, x1, x2;
    float y0, y1, y2;

    QuickPoints(Vector2 at, Vector2 half) noexcept
        : x0(at.x), x1(at.x + half.x), x2(at.x), y0(at.y), y1(at.y), y2(at.y + half.y) {}

    bool Finite() const noexcept {
        return std::isfinite(x0) && std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y0) && std::isfinite(y1) &&
               std::isfinite(y2);
    }
    // The box they fix, whether or not they are finite.
    [[gnu::always_inline]] OrientedBox Box() const noexcept {
        OrientedBox box;
        box.centre = {x0, y0};
        box.halfX = {x1 - x0, y1 - y0};
        box.halfY = {x2 - x0, y2 - y0};
        return box;
    }
    // Writes the box, unless a point left the finite range.
    [[gnu::always_inline]] bool Write(OrientedBox& out) const noexcept {
        if (!Finite()) {
            return false;
        }
        out = Box();
        return true;
    }
};

// What the quick path makes of one level's local values.
struct QuickLevel {
    enum class Kind : std::uint8_t { Move, ScaleAndMove, Turn, Tilted };
    Kind kind = Kind::Move;
    float c = 1.0f; // the turn's cosine and sine
    float s = 0.0f;
    Vector2 scale{1.0f, 1.0f};
    Vector2 move{};

    [[gnu::always_inline]] static QuickLevel Of(const Transform& level) noexcept {
        constexpr float kRadians = 0.017453292519943295f;
        constexpr std::uint32_t kOne = 0x3f800000u;
        // The tests read the values' bits: a value is a zero of either sign
        // when its bits past the sign are clear, and 1 only as its one
        // pattern; a NaN is neither, as it compares.
        QuickLevel quick;
        const Vector3 turn = level.localEulerAngles();
        if (((std::bit_cast<std::uint32_t>(turn.x) | std::bit_cast<std::uint32_t>(turn.y)) << 1) != 0) {
            quick.kind = Kind::Tilted;
            return quick;
        }
        const Vector3 scale = level.localScale();
        const Vector3 move = level.localPosition();
        quick.scale = {scale.x, scale.y};
        quick.move = {move.x, move.y};
        if ((std::bit_cast<std::uint32_t>(turn.z) << 1) != 0) {
            quick.kind = Kind::Turn;
            quick.c = std::cos(turn.z * kRadians);
            quick.s = std::sin(turn.z * kRadians);
        } else if (std::bit_cast<std::uint32_t>(scale.x) != kOne || std::bit_cast<std::uint32_t>(scale.y) != kOne) {
            quick.kind = Kind::ScaleAndMove;
        }
        return quick;
    }

    // Whether it leaves every finite point as it is (the sign of a zero aside).
    bool Identity() const noexcept {
        return kind == Kind::Move &&
               ((std::bit_cast<std::uint32_t>(move.x) | std::bit_cast<std::uint32_t>(move.y)) << 1) == 0;
    }

    // The same for a level that is not turned: a move alone scales by one,
    // which leaves every value as it is, so both kinds are one formula.
    [[gnu::always_inline]] void ApplyUnturned(QuickPoints& p) const noexcept {
        p.x0 = p.x0 * scale.x + move.x;
        p.x1 = p.x1 * scale.x + move.x;
        p.x2 = p.x2 * scale.x + move.x;
        p.y0 = p.y0 * scale.y + move.y;
        p.y1 = p.y1 * scale.y + move.y;
        p.y2 = p.y2 * scale.y + move.y;
    }

    // Moves the points through the level (not a tilted one).
    [[gnu::always_inline]] void Apply(QuickPoints& p) const noexcept {
        switch (kind) {
        case Kind::Turn: {
            const auto turnPoint = [this](float& x, float& y) {
                const float sx = x * scale.x;
                const float sy = y * scale.y;
                x = c * sx - s * sy + move.x;
                y = s * sx + c * sy + move.y;
            };
            turnPoint(p.x0, p.y0);
            turnPoint(p.x1, p.y1);
            turnPoint(p.x2, p.y2);
            break;
        }
        case Kind::ScaleAndMove:
            ApplyUnturned(p);
            break;
        case Kind::Move:
        case Kind::Tilted:
            p.x0 += move.x;
            p.x1 += move.x;
            p.x2 += move.x;
            p.y0 += move.y;
            p.y1 += move.y;
            p.y2 += move.y;
            break;
        }
    }
};

// Moves `points` up the chain from `placement`, unless a level is tilted
// (false). `levels(level, i)` gives the transform above `level`, the i-th of
// the chain from the object's own (0), or null past the root.
template <class Levels>
[[gnu::always_inline]] inline bool ApplyQuickly(QuickPoints& points, const Transform& placement,
                                                Levels levels) noexcept {
    std::size_t depth = 0;
    for (const Transform* level = &placement; level != nullptr; level = levels(level, ++depth)) {
        const QuickLevel quick = QuickLevel::Of(*level);
        if (quick.kind == QuickLevel::Kind::Tilted) {
            return false;
        }
        quick.Apply(points);
    }
    return true;
}

// The same, writing the box; `levels` as above.
template <class Levels>
inline QuickPlacing PlaceQuickly(Vector2 at, Vector2 half, const Transform& placement, Levels levels,
                                 OrientedBox& out) noexcept {
    QuickPoints points(at, half);
    if (!ApplyQuickly(points, placement, levels)) {
        return QuickPlacing::Tilted;
    }
    return points.Write(out) ? QuickPlacing::Placed : QuickPlacing::Overflow;
}

} // namespace Engine::Detail
