/*
 * Checks how transforms turn local values into world ones and back, through parent chains,
 * re-parenting and scene changes. Objects are built with GameObject::Create, changed through their
 * transform, then read back and compared with values worked out by hand or by a small reference
 * model. Two strengths of comparison are used: a tolerance where rotations bring in rounding, and
 * exact bits where no object is turned. A table of changes also checks when the world placement
 * version must move and when it must stay.
 */
#include "CoreTestSupport.h"

#include <gmock/gmock.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>

using namespace Engine;

namespace {

class Placement : public CoreTest::RuntimeTest {};

// Compares each axis separately within 1e-4, which absorbs rounding from the rotation. Angles
// aren't wrapped, so 0 and 360 would count as different; keep expected angles away from that seam.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

TEST_F(Placement, WorldValuesCombineScaleRotationAndPositionOfEveryParent) {
    auto root = GameObject::Create("Root");
    root->transform()->SetLocalPosition({10, 0, 0});
    root->transform()->SetLocalScale({2, 2, 1});
    root->transform()->SetLocalEulerAngles({0, 0, 90});
    auto child = GameObject::Create("Child", root->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    child->transform()->SetLocalEulerAngles({0, 0, 45});

    // (1, 0) scaled to (2, 0), turned 90 degrees to (0, 2), moved to (10, 2).
    ExpectNear(child->transform()->position(), {10, 2, 0}, "position");
    // Both turns are about z, so they simply add: 90 + 45 = 135.
    ExpectNear(child->transform()->eulerAngles(), {0, 0, 135}, "rotation");
    ExpectNear(child->transform()->lossyScale(), {2, 2, 1}, "scale");
    ExpectNear(child->transform()->InverseTransformPoint(child->transform()->TransformPoint({3, 4, 5})), {3, 4, 5},
               "round trip");

    // Worked backwards through the root: (10, 4) less (10, 0) is (0, 4), turned back 90 degrees is
    // (4, 0), divided by the scale of 2 is (2, 0).
    child->transform()->SetPosition({10, 4, 0});
    ExpectNear(child->transform()->localPosition(), {2, 0, 0}, "local from world");
    // The root already gives 90 of the 100 degrees, leaving 10 as the local angle.
    child->transform()->SetEulerAngles({0, 0, 100});
    ExpectNear(child->transform()->localEulerAngles(), {0, 0, 10}, "local rotation from world");
}

TEST_F(Placement, SetParentKeepsTheWorldPlacementOrTheLocalValues) {
    auto holder = GameObject::Create("Holder");
    holder->transform()->SetLocalPosition({5, 5, 0});
    // Equal x and y scales keep a turn about z free of shear, so a child's world scale of 1 can be
    // kept exactly, with a local scale of 2.
    holder->transform()->SetLocalScale({0.5f, 0.5f, 1});
    holder->transform()->SetLocalEulerAngles({0, 0, 30});

    auto staying = GameObject::Create("Staying");
    staying->transform()->SetLocalPosition({1, 2, 0});
    staying->transform()->SetLocalEulerAngles({0, 0, 40});
    // Without a second argument the world placement stays and the local values are recomputed: 40
    // degrees under a holder at 30 becomes a local 10.
    staying->transform()->SetParent(holder->transform());
    ExpectNear(staying->transform()->position(), {1, 2, 0}, "world position kept");
    ExpectNear(staying->transform()->eulerAngles(), {0, 0, 40}, "world rotation kept");
    ExpectNear(staying->transform()->lossyScale(), {1, 1, 1}, "world scale kept");
    ExpectNear(staying->transform()->localEulerAngles(), {0, 0, 10}, "local rotation");

    auto local = GameObject::Create("Local");
    local->transform()->SetLocalPosition({1, 0, 0});
    local->transform()->SetParent(holder->transform(), false);
    ExpectNear(local->transform()->localPosition(), {1, 0, 0}, "local kept");

    // Detaching keeps the world placement too, so the position must survive the way in and out of
    // a scaled, turned parent.
    staying->transform()->SetParent(nullptr);
    EXPECT_FALSE(staying->transform()->parent());
    ExpectNear(staying->transform()->position(), {1, 2, 0}, "back at the root");
}

TEST_F(Placement, MovingUnderAnotherScenesObjectMovesTheSubtree) {
    SceneManager::RegisterScene("Other", [](Scene) { GameObject::Create("OtherRoot"); });
    SceneManager::LoadScene("Other", LoadSceneMode::Additive);
    Step();
    auto mover = GameObject::Create("Mover");
    auto passenger = GameObject::Create("Passenger", mover->transform());
    EXPECT_EQ(mover->scene(), SceneManager::GetActiveScene());
    // Only the mover is re-parented; the passenger must follow into the other scene through its
    // parent.
    mover->transform()->SetParent(GameObject::Find("OtherRoot")->transform());
    EXPECT_EQ(passenger->scene().name(), "Other");
    EXPECT_EQ(mover->transform()->root()->name(), "OtherRoot");
}

// The world placement version of a transform three levels down: every change
// up its chain gives a new number, a change beside it or a write of the same
// value keeps it.
TEST_F(Placement, TheWorldPlacementVersionChangesWithEveryChangeUpTheChain) {
    // One change applied to a fresh chain, and whether the version read from self must differ
    // afterwards.
    struct Case {
        const char* name;
        std::function<void(Transform& grand, Transform& parent, Transform& self, Transform& other)> change;
        bool changes;
    };
    // Cases expecting a change must write something other than the starting values set in the loop
    // below: grand at (1, 0, 0), parent turned by 5 degrees, the rest at defaults.
    const Case cases[] = {
        {"own position",
         [](Transform&, Transform&, Transform& t, Transform&) {
             t.SetLocalPosition({1, 2, 3});
         },
         true},
        {"grandparent position",
         [](Transform& g, Transform&, Transform&, Transform&) {
             g.SetLocalPosition({0, 1, 0});
         },
         true},
        {"parent rotation",
         [](Transform&, Transform& p, Transform&, Transform&) {
             p.SetLocalEulerAngles({0, 0, 10});
         },
         true},
        {"grandparent scale",
         [](Transform& g, Transform&, Transform&, Transform&) {
             g.SetLocalScale({2, 1, 1});
         },
         true},
        {"own scale's x and y",
         [](Transform&, Transform&, Transform& t, Transform&) {
             t.SetLocalScaleXY({1, 4});
         },
         true},
        {"own scale's x and y as they are",
         [](Transform&, Transform&, Transform& t, Transform&) {
             // A new transform has a scale of 1, so this writes what is already there.
             t.SetLocalScaleXY({1, 1});
         },
         false},
        {"parent world position",
         [](Transform&, Transform& p, Transform&, Transform&) {
             p.SetPosition({7, 0, 0});
         },
         true},
        {"grandparent world rotation",
         [](Transform& g, Transform&, Transform&, Transform&) {
             g.SetEulerAngles({0, 0, 30});
         },
         true},
        {"parent re-parented, local values kept",
         [](Transform&, Transform& p, Transform&, Transform& o) { p.SetParent(Handle<Transform>(&o), false); }, true},
        {"own re-parenting, world kept",
         [](Transform&, Transform&, Transform& t, Transform& o) { t.SetParent(Handle<Transform>(&o)); }, true},
        {"made a root", [](Transform&, Transform&, Transform& t, Transform&) { t.SetParent(nullptr, false); }, true},
        {"parent's children detached", [](Transform&, Transform& p, Transform&, Transform&) { p.DetachChildren(); },
         true},
        {"same values written",
         [](Transform& g, Transform& p, Transform& t, Transform&) {
             g.SetLocalPosition(g.localPosition());
             // The 5 degrees go out as Euler angles and come back in, and that round trip must
             // still count as the same value.
             p.SetLocalEulerAngles(p.localEulerAngles());
             t.SetLocalScale(t.localScale());
         },
         false},
        {"another object moved",
         [](Transform&, Transform&, Transform&, Transform& o) {
             o.SetLocalPosition({9, 9, 9});
         },
         false},
        {"a sibling added",
         [](Transform&, Transform& p, Transform&, Transform&) { GameObject::Create("Sibling", Handle<Transform>(&p)); },
         false},
    };
    for (const Case& c : cases) {
        auto grand = GameObject::Create("Grand");
        grand->transform()->SetLocalPosition({1, 0, 0});
        auto parent = GameObject::Create("Parent", grand->transform());
        parent->transform()->SetLocalEulerAngles({0, 0, 5});
        auto self = GameObject::Create("Self", parent->transform());
        auto other = GameObject::Create("Other");
        const std::uint64_t before = self->GetTransform().WorldPlacementVersion();
        // Reading must not advance the number, or the comparison after the change would prove
        // nothing.
        EXPECT_EQ(self->GetTransform().WorldPlacementVersion(), before) << c.name << ": read twice";
        c.change(grand->GetTransform(), parent->GetTransform(), self->GetTransform(), other->GetTransform());
        const std::uint64_t after = self->GetTransform().WorldPlacementVersion();
        // Only equality is compared, so the test relies neither on the size nor on the direction
        // of the step.
        EXPECT_EQ(after != before, c.changes) << c.name;
        Object::DestroyImmediate(grand);
        Object::DestroyImmediate(other);
        // Self usually goes with grand, or with other when it was moved there. After "made a root"
        // and "parent's children detached" it belongs to neither, so it is destroyed here.
        if (self) {
            Object::DestroyImmediate(self);
        }
    }
}

// What an object without any turn does to a point, product by product as the
// rotation's matrix has it: the identity, with a -0 for -sin x.
struct UnturnedPlace {
    Vector3 position, scale;

    // The products by 0 must stay written out: 0 * infinity is NaN, and signed zeros depend on
    // them. For (-0, -0, -0), y sums -0, -0 and (-0 * -0) = +0, giving +0, where returning v
    // unchanged would give -0.
    Vector3 Turn(Vector3 v) const {
        return {1.0f * v.x + 0.0f * v.y + 0.0f * v.z, 0.0f * v.x + 1.0f * v.y + -0.0f * v.z,
                0.0f * v.x + 0.0f * v.y + 1.0f * v.z};
    }
    // The transpose of Turn: the -0 moves to the z row, so here z, not y, turns (-0, -0, -0) into
    // +0.
    Vector3 TurnBack(Vector3 v) const {
        return {1.0f * v.x + 0.0f * v.y + 0.0f * v.z, 0.0f * v.x + 1.0f * v.y + 0.0f * v.z,
                0.0f * v.x + -0.0f * v.y + 1.0f * v.z};
    }
    Vector3 Out(Vector3 local) const { return Turn(Vector3::Scale(scale, local)) + position; }
    Vector3 In(Vector3 world) const {
        // A scale of 0 has no reciprocal and uses 0 instead. Multiplying by the reciprocal can
        // round differently from dividing, as with a scale of 3, so the form matters for a bitwise
        // match.
        const auto inverse = [](float value) { return value == 0.0f ? 0.0f : 1.0f / value; };
        const Vector3 v = TurnBack(world - position);
        return {v.x * inverse(scale.x), v.y * inverse(scale.y), v.z * inverse(scale.z)};
    }
};

// Comparing floats directly would fail for two NaNs and accept 0 for -0; comparing bits does the
// opposite in both cases.
void ExpectSameBits(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.x), std::bit_cast<std::uint32_t>(expected.x)) << what << " x";
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.y), std::bit_cast<std::uint32_t>(expected.y)) << what << " y";
    EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.z), std::bit_cast<std::uint32_t>(expected.z)) << what << " z";
}

// Objects without any turn place a point to the bits of every product of
// their rotation, those by 0 too: signed zeros, infinities, numbers that are
// not a number and the smallest floats come out as through the matrix.
TEST_F(Placement, AnObjectWithoutATurnPlacesAPointAsItsRotationsProductsDo) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kTiny = std::numeric_limits<float>::denorm_min();
    const UnturnedPlace outer{{-3.5f, 0.25f, 2.0f}, {0.5f, 3.0f, 1.0f}};
    // Covers a negative zero position, a flattened axis and a mirrored one.
    const UnturnedPlace inner{{-0.0f, 7.0f, 0.0f}, {1.0f, 0.0f, -2.0f}};
    auto parent = GameObject::Create("Parent");
    parent->transform()->SetLocalPosition(outer.position);
    parent->transform()->SetLocalScale(outer.scale);
    auto child = GameObject::Create("Child", parent->transform());
    child->transform()->SetLocalPosition(inner.position);
    child->transform()->SetLocalScale(inner.scale);
    // On the way in, 3e38 divided by the outer x scale of 0.5 exceeds the float range and becomes
    // infinite; the inner turn's 0 * infinity then makes y and z NaN.
    const Vector3 points[] = {
        {1.5f, -2.25f, 4.0f}, {-0.0f, -0.0f, -0.0f}, {0.0f, kInf, 0.0f},     {-kInf, 1.0f, kNaN},
        {kTiny, -kTiny, 0.0f}, {3e38f, -3e38f, 1e-38f}, {kNaN, -0.0f, kInf},
    };
    for (const Vector3& point : points) {
        // Going out applies the child's placement first, then the parent's; coming in undoes them
        // in the reverse order.
        ExpectSameBits(child->transform()->TransformPoint(point), outer.Out(inner.Out(point)), "out");
        ExpectSameBits(child->transform()->InverseTransformPoint(point), inner.In(outer.In(point)), "in");
    }
}

} // namespace
