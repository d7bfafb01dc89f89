/*
 * Checks layout helpers that change a rectangle's pivot or anchors while it stays in place, along
 * with small setters, a root-relative position and curve movement. For the layout helpers the
 * world corners are recorded first and compared after the change, and then again after changing
 * back, so both directions and both argument forms are covered. All rectangles hang under a panel
 * of known size unless a test is about lacking one. The curve tests advance manual frames and
 * compare the anchored position with the plain curve functions.
 */
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/App/Utility/ExtensionMethodUtil.h"
#include "src/App/Utility/MathUtil.h"
#include "src/App/Utility/RectTransformExtensions.h"
#include "src/Data/ZR/RectTransformExtensions.h"
#include "tests/src/App/Time/ManualRuntime.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

class RectHelpersTest : public ::testing::Test {
protected:
    // Creating the object with RectTransform as its transform type is what lets the general
    // transform handle be cast here.
    static Handle<RectTransform> Rect(const std::string& name, const Handle<Engine::Transform>& parent) {
        return Engine::HandleCast<RectTransform>(GameObject::Create<RectTransform>(name, parent)->transform());
    }

    // A 300 × 200 panel with a child of its own placement.
    Handle<RectTransform> MakeChild(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
        // The offsets differ in x and y, so swapped axes would show. With anchors stretched over
        // the 300 wide panel, the size delta of -40 means a width of 260; with point anchors the
        // delta is the size itself.
        auto child = Rect("Child", panel);
        child->SetAnchorMin(anchorMin);
        child->SetAnchorMax(anchorMax);
        child->SetPivot(pivot);
        child->SetAnchoredPosition({12, -7});
        child->SetSizeDelta({-40, 30});
        return child;
    }

    // Corners are compared by index, so a rectangle that covers the same area but is mirrored
    // would fail too. The tolerance absorbs float rounding from moving there and back.
    static void ExpectSameCorners(const std::array<Vector3, 4>& actual, const std::array<Vector3, 4>& expected,
                                  const std::string& what) {
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3) << what << ", corner " << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3) << what << ", corner " << i;
        }
    }

    AppTest::ManualRuntime runtime;
    // The pivot is off centre on purpose: a helper that assumed the parent's pivot to be in the
    // middle would shift the child.
    Handle<RectTransform> panel = [] {
        auto rect = Rect("Panel", nullptr);
        rect->SetSizeDelta({300, 200});
        rect->SetPivot({0.25f, 0.75f});
        return rect;
    }();
};

TEST_F(RectHelpersTest, PivotMovesWithoutMovingTheRectangle) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, from, to;
    };
    const Case cases[] = {
        {"point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}},
        {"corner anchors", {1, 0}, {1, 0}, {0.2f, 0.3f}, {0.9f, 0}},
        {"stretched anchors", {0, 0}, {1, 1}, {0.5f, 0.5f}, {1, 0.25f}},
    };
    for (const Case& c : cases) {
        auto child = MakeChild(c.anchorMin, c.anchorMax, c.from);
        // Must be read before the helper runs, as both later comparisons refer to this original
        // placement.
        const auto before = child->GetWorldCorners();
        RectTransformExtensions::SetPivotWithKeepingPosition(*child, c.to);
        EXPECT_EQ(child->pivot(), c.to) << c.name;
        ExpectSameCorners(child->GetWorldCorners(), before, c.name);

        // The way back uses the overload with separate numbers, so it checks that form and the
        // inverse movement together.
        RectTransformExtensions::SetPivotWithKeepingPosition(*child, c.from.x, c.from.y);
        EXPECT_EQ(child->pivot(), c.from) << c.name;
        ExpectSameCorners(child->GetWorldCorners(), before, c.name);
        // Removes the child at once, so that the next case starts with a panel free of earlier
        // ones.
        Engine::Object::DestroyImmediate(child->gameObject());
    }

    // Centre to bottom centre on a 100 × 80 rectangle: 40 down.
    auto image = Rect("Image", panel);
    image->SetSizeDelta({100, 80});
    RectTransformExtensions::SetPivotWithKeepingPosition(*image, {0.5f, 0});
    EXPECT_EQ(image->anchoredPosition(), (Vector2{0, -40}));
}

TEST_F(RectHelpersTest, AnchorsMoveWithoutMovingTheRectangle) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, targetMin, targetMax;
    };
    const Case cases[] = {
        {"point to point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 1}},
        {"point to stretched", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.3f, 0.6f}, {0, 0}, {1, 1}},
        {"stretched to point", {0, 0}, {1, 1}, {0, 1}, {1, 0}, {1, 0}},
        {"stretched across to a box", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.1f}, {0.75f, 0.9f}},
    };
    for (const Case& c : cases) {
        auto child = MakeChild(c.anchorMin, c.anchorMax, c.pivot);
        const auto before = child->GetWorldCorners();
        // A target whose two anchors coincide goes through the single-point overload, the others
        // through the one with minimum and maximum.
        if (c.targetMin == c.targetMax) {
            RectTransformExtensions::SetAnchorWithKeepingPosition(*child, c.targetMin);
        } else {
            RectTransformExtensions::SetAnchorWithKeepingPosition(*child, c.targetMin, c.targetMax);
        }
        EXPECT_EQ(child->anchorMin(), c.targetMin) << c.name;
        EXPECT_EQ(child->anchorMax(), c.targetMax) << c.name;
        ExpectSameCorners(child->GetWorldCorners(), before, c.name);

        // Back again through the number forms.
        if (c.anchorMin == c.anchorMax) {
            RectTransformExtensions::SetAnchorWithKeepingPosition(*child, c.anchorMin.x, c.anchorMin.y);
        } else {
            RectTransformExtensions::SetAnchorWithKeepingPosition(*child, c.anchorMin.x, c.anchorMin.y, c.anchorMax.x,
                                                                  c.anchorMax.y);
        }
        EXPECT_EQ(child->anchorMin(), c.anchorMin) << c.name;
        ExpectSameCorners(child->GetWorldCorners(), before, c.name);
        // Matching corners alone do not show that the stored values came back. From point to
        // stretched anchors, a width of -40 needs a delta of -40 - 300 = -340, and the return trip
        // has to restore -40.
        EXPECT_NEAR(child->sizeDelta().x, -40, 1e-3) << c.name;
        EXPECT_NEAR(child->anchoredPosition().y, -7, 1e-3) << c.name;
        Engine::Object::DestroyImmediate(child->gameObject());
    }
}

TEST_F(RectHelpersTest, AnchorsWithoutAParentRectangleLogAndChangeNothing) {
    auto plain = GameObject::Create("Plain");
    // Covers both ways of lacking a parent rectangle: a parent with an ordinary transform, and no
    // parent at all.
    for (const Handle<Engine::Transform>& parent : {plain->transform(), Handle<Engine::Transform>()}) {
        auto rect = Rect("Rect", parent);
        rect->SetAnchoredPosition({3, 4});
        TestSupport::LogCapture log;
        RectTransformExtensions::SetAnchorWithKeepingPosition(*rect, {0, 0}, {1, 1});
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Parent cannot find."));
        // Anchors and size were not set in this test, so the expected 0.5 and 100 are what a new
        // rectangle starts with; only the anchored position was chosen here.
        EXPECT_EQ(rect->anchorMin(), (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(rect->anchorMax(), (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(rect->sizeDelta(), (Vector2{100, 100}));
        EXPECT_EQ(rect->anchoredPosition(), (Vector2{3, 4}));
    }
}

TEST_F(RectHelpersTest, SingleComponentSetters) {
    auto rect = Rect("Rect", panel);
    rect->SetAnchoredPosition({1, 2});
    rect->SetSizeDelta({30, 40});
    // The ZR qualifier matters, because a class of the same name outside that namespace is used by
    // the tests above. Each setter replaces one component and must keep the other, here y = 2 and
    // height = 40.
    ZR::RectTransformExtensions::SetAnchoredPositionX(*rect, -9);
    ZR::RectTransformExtensions::SetSizeDeltaWidth(*rect, 55);
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{-9, 2}));
    EXPECT_EQ(rect->sizeDelta(), (Vector2{55, 40}));
}

// The position is carried up the parents by scaling and adding at each level. For the item, x is 1
// × 2 + 10 + 100 = 112 and y is 1 × 3 + 20 + 50 = 73.
TEST_F(RectHelpersTest, RootLocalPositionSkipsTheScaleOfCanvases) {
    // Root (canvas, scale 0.5) → Window (scale 2, turned) → Item.
    auto root = GameObject::Create("Root");
    root->AddComponent<Engine::Canvas>();
    root->GetTransform().SetLocalPosition({100, 50, 0});
    root->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    auto window = GameObject::Create("Window", root->transform());
    window->GetTransform().SetLocalPosition({10, 20, 1});
    window->GetTransform().SetLocalScale({2, 3, 1});
    // Rotation is left out of the sum. If this turn were applied, (2, 3) would become (-3, 2) and
    // the result would be 107, 72 instead of 112, 73.
    window->GetTransform().SetLocalEulerAngles({0, 0, 90});
    auto item = GameObject::Create("Item", window->transform());
    item->GetTransform().SetLocalPosition({1, 1, 1});

    // (1, 1, 1) ⊙ (2, 3, 1) + (10, 20, 1), then the canvas: only + (100, 50, 0).
    EXPECT_EQ(ExtensionMethodUtil::GetRootLocalPosition(*item), (Vector3{112, 73, 2}));
    EXPECT_EQ(ExtensionMethodUtil::GetRootLocalPosition(item->GetTransform()), (Vector3{112, 73, 2}));
    // An object without a parent returns its plain local position; its own scale plays no part.
    EXPECT_EQ(ExtensionMethodUtil::GetRootLocalPosition(*root), (Vector3{100, 50, 0}));

    // Without the canvas the root's scale applies too.
    Engine::Object::DestroyImmediate(root->GetComponent<Engine::Canvas>());
    // The window's (12, 23, 2) is now multiplied by (0.5, 0.5, 1) before the root's position is
    // added: 12 × 0.5 + 100 = 106 and 23 × 0.5 + 50 = 61.5.
    EXPECT_EQ(ExtensionMethodUtil::GetRootLocalPosition(*item), (Vector3{106, 61.5f, 2}));
}

// Exists only to have a component on which coroutines can be started.
class Runner : public Engine::Component {};

// Quarter-second frames over a one-second curve: four points, the last the end itself.
TEST_F(RectHelpersTest, CurveRoutinesMoveTheAnchoredPosition) {
    auto runner = GameObject::Create("Runner")->AddComponent<Runner>();
    auto mover = Rect("Mover", panel);
    const Vector2 start{0, 0}, end{8, 0}, add2{0, 8}, add3{0, -8};
    // Gives the current frame a length of 0.25 before the routine starts, since its first step
    // runs inside StartCoroutine and already uses that length.
    runtime.Step(0.25);

    const Engine::Coroutine quadratic =
        runner->StartCoroutine(MathUtil::RoutineBezier2D(mover, start, end, add2, 1.0f));
    // The second control point is given relative to the start, and in the four-point form the
    // third is relative to the end: (0, 8) and (8, -8) here.
    EXPECT_EQ(mover->anchoredPosition(), MathUtil::Bezier2D(start, start + add2, end, 0.25f));
    for (float rate : {0.5f, 0.75f, 1.0f}) {
        runtime.Step(0.25);
        EXPECT_EQ(mover->anchoredPosition(), MathUtil::Bezier2D(start, start + add2, end, rate)) << rate;
    }
    runtime.Step(0.25);
    EXPECT_TRUE(quadratic.IsDone());

    const Engine::Coroutine cubic =
        runner->StartCoroutine(MathUtil::RoutineBezier2D(mover, start, end, add2, add3, 0.3f));
    EXPECT_EQ(mover->anchoredPosition(), MathUtil::Bezier2D(start, start + add2, end + add3, end, 0.25f / 0.3f));
    runtime.Step(0.25);
    // After two frames 0.5 seconds have passed against a duration of 0.3, and the position must be
    // the end itself, not a point beyond it.
    EXPECT_EQ(mover->anchoredPosition(), end);
    runtime.Step(0.25);
    EXPECT_TRUE(cubic.IsDone());

    // A duration of 0 or less ends at once and writes nothing.
    mover->SetAnchoredPosition({5, 5});
    // The position (5, 5) is neither the start nor the end of the curve, so a routine that wrote
    // either one before finishing would be noticed by the last check.
    for (float duration : {0.0f, -1.0f}) {
        EXPECT_TRUE(runner->StartCoroutine(MathUtil::RoutineBezier2D(mover, start, end, add2, duration)).IsDone());
        EXPECT_TRUE(
            runner->StartCoroutine(MathUtil::RoutineBezier2D(mover, start, end, add2, add3, duration)).IsDone());
    }
    EXPECT_EQ(mover->anchoredPosition(), (Vector2{5, 5}));
}

} // namespace
