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
#include <cstring>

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
// The points' coordinates go four at a time: each lane gets the products and
// sums that one coordinate alone would, in the same order, so the values are
// those of the formula written out coordinate by coordinate.
using Lanes = float __attribute__((vector_size(16)));
using LaneBits = std::int32_t __attribute__((vector_size(16)));
using LanePair = float __attribute__((vector_size(8)));

// The lanes in the order (2, 3, 0, 1) and (1, 0, 3, 2).
[[gnu::always_inline]] inline Lanes SwapHalves(Lanes v) noexcept { return __builtin_shufflevector(v, v, 2, 3, 0, 1); }
[[gnu::always_inline]] inline Lanes SwapPairs(Lanes v) noexcept { return __builtin_shufflevector(v, v, 1, 0, 3, 2); }

struct QuickPoints {
    Lanes sides;  // the two sides' middles: x1, y1, x2, y2
    Lanes centre; // x0, y0, twice

    QuickPoints(Vector2 at, Vector2 half) noexcept
        : sides{at.x + half.x, at.y, at.x, at.y + half.y}, centre{at.x, at.y, at.x, at.y} {}
    QuickPoints(Lanes sides, Lanes centre) noexcept : sides(sides), centre(centre) {}
    // The points that `sides` went up to through levels none of which is
    // turned (or tilted), with the centre they took along: each lane meets
    // only the products and sums of its own coordinate there, and the
    // centre's x and y start as the second side's x (lane 2) and the first
    // side's y (lane 1) do, so they come out as those lanes. Only the sides
    // need to go up such a chain.
    [[gnu::always_inline]] static QuickPoints OfUnturnedSides(Lanes sides) noexcept {
        return {sides, __builtin_shufflevector(sides, sides, 2, 1, 2, 1)};
    }

    // Whether every lane of `v` is zero (either sign), the test of a
    // difference of values with themselves: a finite value less itself is
    // zero, an infinite one or a NaN gives a NaN.
    [[gnu::always_inline]] static bool Zero(Lanes v) noexcept {
#if defined(__SSE__)
        return __builtin_ia32_movmskps(reinterpret_cast<Lanes>(v != Lanes{})) == 0;
#else
        // No sum of NaNs and zeros clears a NaN.
        const Lanes halves = v + SwapHalves(v);
        return halves[0] + halves[1] == 0.0f;
#endif
    }
    bool Finite() const noexcept { return Zero((sides - sides) + (centre - centre)); }
    // The box they fix, whether or not they are finite.
    [[gnu::always_inline]] OrientedBox Box() const noexcept {
        const Lanes half = sides - centre; // halfX, halfY
        OrientedBox box;
        box.centre = {centre[0], centre[1]};
        box.halfX = {half[0], half[1]};
        box.halfY = {half[2], half[3]};
        return box;
    }
    // The edges of the bounds of the box they fix (those of OrientedBox::Bounds)
    // from its half axes `half` (sides less centre): min.x, min.y, max.x, max.y.
    [[gnu::always_inline]] Lanes Edges(Lanes half) const noexcept {
        constexpr LaneBits kSize{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}; // all but the sign bits
        const Lanes size = reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(half) & kSize);
        // |halfX.x| + |halfY.x|, |halfX.y| + |halfY.y|, twice.
        const Lanes reach = size + SwapHalves(size);
        // The centre less the reach (plus its negation, the same) and plus it.
        constexpr LaneBits kLess{INT32_MIN, INT32_MIN, 0, 0}; // the sign bits of the first two
        return centre + reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(reach) ^ kLess);
    }
    // Edges() of the points OfUnturnedSides(sides) fixes, made with fewer
    // steps: their half axes are (x1 - x2, 0) and (0, y2 - y1), so each
    // reach is one axis's size alone (adding the other's zero leaves it as it
    // is). The same bits whenever the sides are finite; when one is not, an
    // edge is not either, as with Edges().
    [[gnu::always_inline]] static Lanes UnturnedEdges(Lanes sides) noexcept {
        constexpr LaneBits kSize{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
        constexpr LaneBits kLess{INT32_MIN, INT32_MIN, 0, 0};
        const Lanes centre = __builtin_shufflevector(sides, sides, 2, 1, 2, 1);
        const Lanes half = sides - centre; // x1 - x2, 0, 0, y2 - y1
        const Lanes reach = reinterpret_cast<Lanes>(
            reinterpret_cast<LaneBits>(__builtin_shufflevector(half, half, 0, 3, 0, 3)) & kSize);
        return centre + reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(reach) ^ kLess);
    }
    // Writes the box they fix, of half axes `half` (sides less centre), as Box().
    [[gnu::always_inline]] void WriteBox(OrientedBox& box, Lanes half) const noexcept {
        static_assert(sizeof(OrientedBox) == 6 * sizeof(float) && offsetof(OrientedBox, halfX) == 2 * sizeof(float) &&
                      offsetof(OrientedBox, halfY) == 4 * sizeof(float));
        const LanePair middle = __builtin_shufflevector(centre, centre, 0, 1);
        std::memcpy(static_cast<void*>(&box.centre), &middle, sizeof middle);
        std::memcpy(static_cast<void*>(&box.halfX), &half, 4 * sizeof(float)); // halfX and halfY
    }
    // The same, with its bounds (those of OrientedBox::Bounds); true when the
    // bounds are finite. Written of the parts the step's quick placement uses.
    [[gnu::always_inline]] bool Place(OrientedBox& box, Bounds2D& bounds) const noexcept {
        const Lanes half = sides - centre;
        const Lanes edges = Edges(half);
        WriteBox(box, half);
        bounds.min = {edges[0], edges[1]};
        bounds.max = {edges[2], edges[3]};
        return Zero(edges - edges);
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

// The cosine and sine of a turn, kept with the angle's bits so that a level
// turned as when last asked is not worked out again (they are a function of
// those bits alone).
struct KeptTurn {
    std::uint32_t bits = 0; // a turn of zero is no turn, so this fits none yet
    float cosine = 1.0f;
    float sine = 0.0f;

    // Makes them those of `degrees`.
    [[gnu::always_inline]] void Of(float degrees) noexcept {
        constexpr float kRadians = 0.017453292519943295f;
        if (std::bit_cast<std::uint32_t>(degrees) != bits) {
            bits = std::bit_cast<std::uint32_t>(degrees);
            cosine = std::cos(degrees * kRadians);
            sine = std::sin(degrees * kRadians);
        }
    }
};

// What the quick path makes of one level's local values, each value in the
// lanes of the coordinates it works on.
struct QuickLevel {
    enum class Kind : std::uint8_t { Move, ScaleAndMove, Turn, Tilted };
    Kind kind = Kind::Move;
    Lanes scale{1.0f, 1.0f, 1.0f, 1.0f}; // x, y, x, y
    Lanes move{};                        // x, y, x, y
    Lanes cosine{1.0f, 1.0f, 1.0f, 1.0f};
    Lanes sine{}; // negated in the x lanes

    [[gnu::always_inline]] static QuickLevel Of(const Transform& level) noexcept {
        KeptTurn fresh;
        return Of(level, fresh);
    }
    // The same, with the turn's cosine and sine kept in `turn` from the last call.
    [[gnu::always_inline]] static QuickLevel Of(const Transform& level, KeptTurn& turn) noexcept {
        constexpr std::uint32_t kOne = 0x3f800000u;
        // The tests read the values' bits: a value is a zero of either sign
        // when its bits past the sign are clear, and 1 only as its one
        // pattern; a NaN is neither, as it compares.
        QuickLevel quick;
        const Vector3 angles = level.localEulerAngles();
        if (((std::bit_cast<std::uint32_t>(angles.x) | std::bit_cast<std::uint32_t>(angles.y)) << 1) != 0) {
            quick.kind = Kind::Tilted;
            return quick;
        }
        const Vector3 scale = level.localScale();
        const Vector3 move = level.localPosition();
        quick.scale = Lanes{scale.x, scale.y, scale.x, scale.y};
        quick.move = Lanes{move.x, move.y, move.x, move.y};
        if ((std::bit_cast<std::uint32_t>(angles.z) << 1) != 0) {
            quick.kind = Kind::Turn;
            turn.Of(angles.z);
            const float c = turn.cosine;
            const float s = turn.sine;
            quick.cosine = Lanes{c, c, c, c};
            quick.sine = Lanes{-s, s, -s, s};
        } else if (std::bit_cast<std::uint32_t>(scale.x) != kOne || std::bit_cast<std::uint32_t>(scale.y) != kOne) {
            quick.kind = Kind::ScaleAndMove;
        }
        return quick;
    }

    // Whether `level` is turned about no axis (every Euler angle a zero of
    // either sign), the common case of Of: neither turned nor tilted.
    [[gnu::always_inline]] static bool Unturned(const Transform& level) noexcept {
        const Vector3 turn = level.localEulerAngles();
        return ((std::bit_cast<std::uint32_t>(turn.x) | std::bit_cast<std::uint32_t>(turn.y) |
                 std::bit_cast<std::uint32_t>(turn.z))
                << 1) == 0;
    }
    // ApplyUnturned of Of(level) for such a level, without the level made:
    // the same products and sums.
    [[gnu::always_inline]] static void ApplyUnturned(const Transform& level, QuickPoints& p) noexcept {
        p.sides = ScaledAndMoved(level, p.sides);
        p.centre = ScaledAndMoved(level, p.centre);
    }
    // The same for one vector of points.
    [[gnu::always_inline]] static Lanes ScaledAndMoved(const Transform& level, Lanes points) noexcept {
        const Vector3 scale = level.localScale();
        const Vector3 move = level.localPosition();
        return points * Lanes{scale.x, scale.y, scale.x, scale.y} + Lanes{move.x, move.y, move.x, move.y};
    }

    // Whether it leaves every finite point as it is (the sign of a zero aside).
    bool Identity() const noexcept {
        return kind == Kind::Move &&
               ((std::bit_cast<std::uint32_t>(move[0]) | std::bit_cast<std::uint32_t>(move[1])) << 1) == 0;
    }

    // The same for a level that is not turned: a move alone scales by one,
    // which leaves every value as it is, so both kinds are one formula.
    [[gnu::always_inline]] void ApplyUnturned(QuickPoints& p) const noexcept {
        p.sides = ScaledAndMoved(p.sides);
        p.centre = ScaledAndMoved(p.centre);
    }
    [[gnu::always_inline]] Lanes ScaledAndMoved(Lanes points) const noexcept { return points * scale + move; }

    // The same for a level that is only a move: its scale of one leaves
    // every value as it is, so no product is made.
    [[gnu::always_inline]] void ApplyMove(QuickPoints& p) const noexcept {
        p.sides = Moved(p.sides);
        p.centre = Moved(p.centre);
    }
    [[gnu::always_inline]] Lanes Moved(Lanes points) const noexcept { return points + move; }

    // Moves the points through the level (not a tilted one).
    [[gnu::always_inline]] void Apply(QuickPoints& p) const noexcept {
        switch (kind) {
        case Kind::Turn: {
            // x' = c * sx - s * sy + move.x and y' = s * sx + c * sy + move.y
            // of the scaled point (sx, sy): c * sx + (-s) * sy is the first
            // difference, and c * sy + s * sx the second sum.
            const auto turnPoints = [this](Lanes points) {
                const Lanes scaled = points * scale;
                return cosine * scaled + sine * SwapPairs(scaled) + move;
            };
            p.sides = turnPoints(p.sides);
            p.centre = turnPoints(p.centre);
            break;
        }
        case Kind::ScaleAndMove:
            ApplyUnturned(p);
            break;
        case Kind::Move:
        case Kind::Tilted:
            ApplyMove(p);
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
