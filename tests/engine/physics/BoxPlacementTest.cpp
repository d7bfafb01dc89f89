#include "engine/physics/detail/BoxPlacement.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/detail/OrientedBox.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>

using namespace Engine;
using Engine::Detail::Bounds2D;
using Engine::Detail::OrientedBox;
using Engine::Detail::QuickPoints;

namespace {

// The bits of each value, so that a zero's sign and every last digit count.
void ExpectSameBits(const OrientedBox& a, const OrientedBox& b, int round) {
    const float left[6] = {a.centre.x, a.centre.y, a.halfX.x, a.halfX.y, a.halfY.x, a.halfY.y};
    const float right[6] = {b.centre.x, b.centre.y, b.halfX.x, b.halfX.y, b.halfY.x, b.halfY.y};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(left[i]), std::bit_cast<std::uint32_t>(right[i]))
            << "round " << round << ", value " << i << ": " << left[i] << " against " << right[i];
    }
}

void ExpectSameBits(const Bounds2D& a, const Bounds2D& b) {
    const float left[4] = {a.min.x, a.min.y, a.max.x, a.max.y};
    const float right[4] = {b.min.x, b.min.y, b.max.x, b.max.y};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(left[i]), std::bit_cast<std::uint32_t>(right[i])) << "edge " << i;
    }
}

struct Point {
    float x, y;
};

// One level of the placement written out coordinate by coordinate: the point
// scaled, turned about the screen normal when the level is, and moved.
Point ThroughLevel(Point p, const Transform& level) {
    const Vector3 turn = level.localEulerAngles();
    const Vector3 scale = level.localScale();
    const Vector3 move = level.localPosition();
    const float sx = p.x * scale.x;
    const float sy = p.y * scale.y;
    if (turn.z == 0.0f) {
        return {sx + move.x, sy + move.y};
    }
    const float c = std::cos(turn.z * 0.017453292519943295f);
    const float s = std::sin(turn.z * 0.017453292519943295f);
    return {c * sx - s * sy + move.x, s * sx + c * sy + move.y};
}

} // namespace

// A collider's box comes up its chain with the values of the formula written
// out one coordinate at a time, to the last bit, through moved, scaled,
// mirrored, flattened and turned levels in any mix.
TEST(BoxPlacement, ABoxTakesTheValuesOfItsFormulaWrittenOutPerCoordinate) {
    ManualClock clock;
    Runtime runtime(clock);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-900.0f, 900.0f);
    std::uniform_real_distribution<float> factor(-3.0f, 3.0f);
    std::uniform_real_distribution<float> angle(-360.0f, 360.0f);
    const auto any = [&random](std::uniform_real_distribution<float>& from) { return from(random); };
    for (int round = 0; round < 400; ++round) {
        const int depth = 1 + round % 4;
        auto root = GameObject::Create("Root");
        Handle<GameObject> object = root;
        for (int level = 1; level < depth; ++level) {
            object = GameObject::Create("Level", object->transform());
        }
        // Each level one kind: a move, a scale and move (mirrored, flattened
        // to zero or by one in a lane), or a turn, by the round and its depth.
        Transform* level = &object->GetTransform();
        for (int i = 0; level != nullptr; ++i, level = level->parentTransform()) {
            const int kind = (round / 4 + i) % 5;
            level->SetLocalPosition({any(coordinate), any(coordinate), 0});
            if (kind == 1) {
                level->SetLocalScale({any(factor), any(factor), 1});
            } else if (kind == 2) {
                level->SetLocalScale({-1, i % 2 == 0 ? 0.0f : 1.0f, 1});
            } else if (kind == 3) {
                level->SetLocalEulerAngles({0, 0, any(angle)});
                level->SetLocalScale({any(factor), 1, 1});
            } else if (kind == 4) {
                level->SetLocalEulerAngles({0, 0, 90});
            }
        }
        auto box = object->AddComponent<BoxCollider2D>();
        const Vector2 size{std::fabs(any(coordinate)), std::fabs(any(coordinate))};
        const Vector2 offset{any(factor) * 10, any(factor) * 10};
        box->SetSize(size);
        box->SetOffset(offset);

        const Vector2 half = size * 0.5f;
        Point points[3] = {{offset.x, offset.y}, {offset.x + half.x, offset.y}, {offset.x, offset.y + half.y}};
        for (const Transform* up = &object->GetTransform(); up != nullptr; up = up->parentTransform()) {
            for (Point& p : points) {
                p = ThroughLevel(p, *up);
            }
        }
        OrientedBox expected;
        expected.centre = {points[0].x, points[0].y};
        expected.halfX = {points[1].x - points[0].x, points[1].y - points[0].y};
        expected.halfY = {points[2].x - points[0].x, points[2].y - points[0].y};
        ExpectSameBits(box->WorldShape(), expected, round);
        Object::DestroyImmediate(root);
    }
}

// The bounds worked out beside the box are those of OrientedBox::Bounds, and
// they count as finite exactly when all four edges are; points that are all
// finite may still make a box that reaches past the range.
TEST(BoxPlacement, TheBoundsPlacedWithABoxAreItsOwnAndFiniteOnlyWhenAllEdgesAre) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    constexpr float kHuge = std::numeric_limits<float>::max();
    struct Case {
        const char* name;
        Detail::Lanes centre; // x0, y0, twice
        Detail::Lanes sides;  // x1, y1, x2, y2
        bool pointsFinite;
        bool boundsFinite;
    };
    const Case cases[] = {
        {"plain", {3.5f, -2.25f, 3.5f, -2.25f}, {13.5f, 1, -1, 2}, true, true},
        {"zeros of both signs", {-0.0f, 0.0f, -0.0f, 0.0f}, {0.0f, -0.0f, -0.0f, 0.0f}, true, true},
        {"mirrored and skewed", {100, 7, 100, 7}, {80, 9, 103, -1}, true, true},
        {"half axes in range, their sum past it", {0, 0, 0, 0}, {kHuge, 0, kHuge, 1}, true, false},
        {"a half axis past the range", {-kHuge, 0, -kHuge, 0}, {0, 1, kHuge, 0}, true, false},
        {"an infinite point", {0, 0, 0, 0}, {kInfinity, 0, 0, 1}, false, false},
        {"a NaN", {0, std::nanf(""), 0, std::nanf("")}, {1, 0, 0, 1}, false, false},
    };
    for (const Case& c : cases) {
        QuickPoints points({0, 0}, {0, 0});
        points.centre = c.centre;
        points.sides = c.sides;
        OrientedBox box;
        Bounds2D bounds;
        EXPECT_EQ(points.Place(box, bounds), c.boundsFinite) << c.name;
        EXPECT_EQ(points.Finite(), c.pointsFinite) << c.name;
        const OrientedBox alone = points.Box();
        ExpectSameBits(box, alone, 0);
        ExpectSameBits(bounds, alone.Bounds());
    }
}

// Through levels that are not turned, the sides' middles alone carry the
// centre: the lanes that OfUnturnedSides takes it from hold the bits that the
// centre taken along would have, through moved, scaled, mirrored and
// flattened levels, and past the finite range too.
TEST(BoxPlacement, TheSidesThroughUnturnedLevelsCarryTheCentreToTheLastBit) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-900.0f, 900.0f);
    const float kinds[] = {1.0f, -1.0f, 0.0f, -0.0f, 1e30f}; // a factor of each kind, then any
    for (int round = 0; round < 300; ++round) {
        const auto factor = [&](int k) { return k % 6 < 5 ? kinds[k % 6] : value(random) / 300.0f; };
        const QuickPoints start({value(random) / 90.0f, value(random) / 90.0f},
                                {std::fabs(value(random)), value(random) / 300.0f});
        QuickPoints along = start;
        Detail::Lanes sides = start.sides;
        for (int i = 0; i < 4; ++i) {
            Detail::QuickLevel level;
            level.kind = Detail::QuickLevel::Kind::ScaleAndMove;
            const float sx = factor(round + i);
            const float sy = factor(round / 6 + 2 * i);
            level.scale = Detail::Lanes{sx, sy, sx, sy};
            const float mx = value(random);
            const float my = i == 1 ? -0.0f : value(random);
            level.move = Detail::Lanes{mx, my, mx, my};
            level.ApplyUnturned(along);
            sides = level.ScaledAndMoved(sides);
        }
        ExpectSameBits(QuickPoints::OfUnturnedSides(sides).Box(), along.Box(), round);
        // Their edges, made the short way, are those of the box's bounds, or
        // leave the finite range with its points.
        const Detail::Lanes edges = QuickPoints::UnturnedEdges(sides);
        const Bounds2D bounds = along.Box().Bounds();
        const Bounds2D unturned{{edges[0], edges[1]}, {edges[2], edges[3]}};
        if (along.Finite()) {
            ExpectSameBits(unturned, bounds);
        } else {
            EXPECT_FALSE(QuickPoints::Zero(edges - edges)) << "round " << round;
        }
    }
}

// A level's turn kept from the last placement gives the values a fresh one
// does, whether the angle stayed, changed, came back or went to either zero
// and back; a level of another angle placed with the same keeping gets its own.
TEST(BoxPlacement, AKeptTurnGivesTheFreshValuesOfEveryAngle) {
    ManualClock clock;
    Runtime runtime(clock);
    auto object = GameObject::Create("Shot");
    Transform& level = object->GetTransform();
    level.SetLocalPosition({3.5f, -2.0f, 0.0f});
    level.SetLocalScale({1.5f, -0.5f, 1.0f});
    Detail::KeptTurn kept;
    const float angles[] = {37.0f, 37.0f, -143.25f, 0.0f, 37.0f, -0.0f, 180.0f, 180.0f, 1e-30f, 37.0f};
    for (int round = 0; round < static_cast<int>(std::size(angles)); ++round) {
        level.SetLocalEulerAngles({0.0f, 0.0f, angles[round]});
        const Detail::QuickLevel fresh = Detail::QuickLevel::Of(level);
        const Detail::QuickLevel again = Detail::QuickLevel::Of(level, kept);
        EXPECT_EQ(again.kind, fresh.kind) << "round " << round;
        QuickPoints a({1.25f, -4.0f}, {2.0f, 0.75f});
        QuickPoints b = a;
        fresh.Apply(a);
        again.Apply(b);
        ExpectSameBits(b.Box(), a.Box(), round);
        for (int lane = 0; lane < 4; ++lane) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(again.cosine[lane]), std::bit_cast<std::uint32_t>(fresh.cosine[lane]))
                << "round " << round;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(again.sine[lane]), std::bit_cast<std::uint32_t>(fresh.sine[lane]))
                << "round " << round;
        }
    }
}
