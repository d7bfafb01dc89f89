/*
 * Checks how a rectangle's size and place follow from its anchors, pivot, anchored position and
 * size delta inside the parent's rectangle. The size is the parent's size times the anchor span
 * plus the size delta; the local position is the anchored position counted from a point between
 * the anchors, chosen by the pivot. Further tests change something above a rectangle after its
 * values were read or written, to show that remembered values are worked out again. The last ones
 * cover objects whose plain transform is replaced by a rectangle while old handles stay in use.
 */
#include "engine/ui/RectTransform.h"
#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

using namespace Engine;

namespace {

class UiTest : public ::testing::Test {
public:
    // The raw pointer is taken before the clock moves into the runtime, which owns it from then
    // on. The runtime exists before a test body creates its first object.
    UiTest() {
        auto clock = std::make_unique<ManualClock>();
        m_clock = clock.get();
        m_runtime = std::make_unique<Runtime>(std::move(clock));
    }

    void Step() {
        m_clock->Advance(1.0 / 60.0);
        m_runtime->Tick();
    }

    // A UI object under `parent` with the given anchors, pivot and sizes.
    static Handle<RectTransform> MakeRect(const std::string& name, const Handle<Transform>& parent, Vector2 anchorMin,
                                          Vector2 anchorMax, Vector2 pivot, Vector2 anchored, Vector2 sizeDelta) {
        // Creating the object with RectTransform as its transform type is what lets this cast
        // succeed; the cast of a plain object's transform gives an empty handle. Position and size
        // are written last, once the anchors and pivot they are measured from are in place.
        auto rect = HandleCast<RectTransform>(GameObject::Create<RectTransform>(name, parent)->transform());
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        rect->SetPivot(pivot);
        rect->SetAnchoredPosition(anchored);
        rect->SetSizeDelta(sizeDelta);
        return rect;
    }

    // A root rectangle of 200 × 100 with the given pivot, at the origin.
    static Handle<RectTransform> MakePanel(Vector2 pivot = {0.5f, 0.5f}) {
        return MakeRect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, pivot, {0, 0}, {200, 100});
    }

    // Not owned: it points into the runtime's clock and is valid only as long as m_runtime lives.
    ManualClock* m_clock = nullptr;
    std::unique_ptr<Runtime> m_runtime;
};

// The overloads compare by component with a tolerance of 1e-4, since the values come out of float
// arithmetic; `what` names the step in the failure message.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}
void ExpectNear(Rect actual, Rect expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-4) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-4) << what;
}

// For the inset case the size is 200 - 20 by 100 - 10, so 180 × 90. Pivot (0, 1) puts the rect at
// (0, -90) and measures from the parent's top left corner (-100, 50), which with (10, -5) gives
// (-90, 45). The offsets are the anchored position minus pivot times size delta, (10, 5), and that
// plus the size delta, (-10, -5).
TEST_F(UiTest, RectAndPlacementFollowTheAnchorsInsideTheParent) {
    struct Case {
        const char* name;
        Vector2 parentPivot;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect rect;
        Vector2 local; // x and y of the local position
        // Distances of the lower left and upper right corners from the matching anchors, not from
        // the parent's centre.
        Vector2 offsetMin, offsetMax;
    };
    // The parent is 200 × 100; with a centred pivot it spans (-100, -50) to (100, 50).
    const Case cases[] = {
        {"centre point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {-50, -25, 100, 50},
         {10, 20},
         {-40, -5},
         {60, 45}},
        {"lower-left point",
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {30, 40},
         {0, 0, 30, 40},
         {-90, -30},
         {10, 20},
         {40, 60}},
        {"upper-right point",
         {0.5f, 0.5f},
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -5},
         {20, 10},
         {-20, -10, 20, 10},
         {95, 45},
         {-25, -15},
         {-5, -5}},
        {"stretched over the parent",
         {0.5f, 0.5f},
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-100, -50, 200, 100},
         {0, 0},
         {0, 0},
         {0, 0}},
        {"stretched with an inset, pivot top left",
         {0.5f, 0.5f},
         {0, 0},
         {1, 1},
         {0, 1},
         {10, -5},
         {-20, -10},
         {0, -90, 180, 90},
         {-90, 45},
         {10, 5},
         {-10, -5}},
        {"stretched across only",
         {0.5f, 0.5f},
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {0, 8},
         {-40, 30},
         {-80, -15, 160, 30},
         {0, 8},
         {20, -7},
         {-20, 23}},
        {"parent pivot top left",
         {0, 1},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {10, 10},
         {-5, -5, 10, 10},
         {100, -50},
         {-5, -5},
         {5, 5}},
        {"parent pivot top left, stretched",
         {0, 1},
         {0, 0},
         {1, 1},
         {0, 1},
         {0, 0},
         {0, 0},
         {0, -100, 200, 100},
         {0, 0},
         {0, 0},
         {0, 0}},
    };
    for (const Case& c : cases) {
        // The panel sits at the origin whatever its pivot, so a top left pivot makes it span (0,
        // -100) to (200, 0) and its centre becomes (100, -50).
        auto panel = MakePanel(c.parentPivot);
        auto child = MakeRect("Child", panel, c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
        ExpectNear(child->rect(), c.rect, std::string(c.name) + ": rect");
        ExpectNear(child->localPosition().xy(), c.local, std::string(c.name) + ": local position");
        ExpectNear(child->offsetMin(), c.offsetMin, std::string(c.name) + ": offsetMin");
        ExpectNear(child->offsetMax(), c.offsetMax, std::string(c.name) + ": offsetMax");
        // The corners seen from the parent are the anchor box plus the offsets.
        const auto corners = child->GetLocalCorners();
        // A second route to the same corners that uses only the anchors and offsets, so the
        // table's local position and rect are also checked against each other. Adding the local
        // position is enough to reach parent coordinates because the child is neither turned nor
        // scaled.
        const Rect parentRect = panel->rect();
        const Vector2 anchorLow =
            parentRect.min() + Vector2{parentRect.width * c.anchorMin.x, parentRect.height * c.anchorMin.y};
        const Vector2 anchorHigh =
            parentRect.min() + Vector2{parentRect.width * c.anchorMax.x, parentRect.height * c.anchorMax.y};
        ExpectNear(child->localPosition().xy() + corners[0].xy(), anchorLow + c.offsetMin,
                   std::string(c.name) + ": lower left");
        ExpectNear(child->localPosition().xy() + corners[2].xy(), anchorHigh + c.offsetMax,
                   std::string(c.name) + ": upper right");
        Object::DestroyImmediate(panel->gameObject());
    }
}

TEST_F(UiTest, ARectangleWithoutAParentRectangleIsItsSizeDeltaAroundItsPivot) {
    auto plain = GameObject::Create("Plain");
    // The anchors stretch from 0 to 1 but find no parent size to work on. The rect starts at minus
    // pivot times size: -0.25 · 40 = -10 and -0.5 · 20 = -10.
    auto rect = MakeRect("Rect", plain->transform(), {0, 0}, {1, 1}, {0.25f, 0.5f}, {7, 8}, {40, 20});
    ExpectNear(rect->rect(), {-10, -10, 40, 20}, "rect");
    ExpectNear(rect->localPosition(), {7, 8, 0}, "local position is the anchored position");
}

TEST_F(UiTest, ChildrenFollowTheirParentsRectangle) {
    auto panel = MakePanel();
    auto stretched = MakeRect("Stretched", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    auto corner = MakeRect("Corner", stretched, {1, 1}, {1, 1}, {1, 1}, {-2, -2}, {10, 10});
    // The stretched child is 180 × 80, so its upper right corner is at (90, 40) and the inset of 2
    // gives (88, 38). With the panel at 400 × 300 that corner moves to (190, 140), which gives
    // (188, 138).
    ExpectNear(corner->localPosition().xy(), {88, 38}, "before");

    panel->SetSizeDelta({400, 300});
    ExpectNear(stretched->rect(), {-190, -140, 380, 280}, "stretched child grows with its parent");
    ExpectNear(corner->localPosition().xy(), {188, 138}, "grandchild stays in its corner");
    EXPECT_EQ(corner->anchoredPosition(), (Vector2{-2, -2}));

    // A pivot change moves the parent's rectangle around its anchored position;
    // the children keep their place in that rectangle.
    const Vector3 cornerWorld = corner->position();
    // The rect goes from starting at (-200, -150) to starting at (0, 0) while the panel's position
    // stays, so what hangs on it shifts by (200, 150).
    panel->SetPivot({0, 0});
    ExpectNear(corner->position(), cornerWorld + Vector3{200, 150, 0}, "grandchild moves with the rectangle");

    // Stretching the parent's own anchors inside a plain root has no parent size to use.
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    ExpectNear(panel->rect(), {0, 0, 400, 300}, "no parent rectangle: the size delta");
}

TEST_F(UiTest, ARectReadBeforeAChangeAboveItIsWorkedOutAgain) {
    // Stretched rectangles two levels below a 200 x 100 panel, each 20 smaller
    // than its parent; every rect is read before each change.
    auto panel = MakePanel();
    auto middle = MakeRect("Middle", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    auto inner = MakeRect("Inner", middle, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    auto other = MakeRect("Other", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 50});
    auto plain = GameObject::Create("Plain");
    auto onPlain = MakeRect("OnPlain", plain->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    ExpectNear(inner->rect(), {-80, -30, 160, 60}, "at first");

    // Changes accumulate from call to call, so each expected size builds on the steps before it
    // and the order of the calls matters.
    const auto after = [&](const char* what, Vector2 innerSize, const std::function<void()>& change) {
        // The result is dropped but the read matters: it gives the rectangle a value to remember,
        // and without it a change that failed to reach that value would go unnoticed.
        static_cast<void>(inner->rect()); // remembered before the change
        change();
        ExpectNear(inner->rect().size(), innerSize, what);
    };
    after("the panel's size", {260, 160}, [&] { panel->SetSizeDelta({300, 200}); });
    // The middle's offsets were 10 on each side. Its width becomes 300 - 30 - 10 = 260 and the
    // inner one is 20 less, 240.
    after("the middle's offsets", {240, 160}, [&] { middle->SetOffsetMin({30, 10}); });
    after("the middle's other offset", {220, 160}, [&] { middle->SetOffsetMax({-30, -10}); });
    // Moving an anchor keeps the size delta, now (-60, -20). The span halves to 150, so the middle
    // is 90 wide and the inner one 70.
    after("the middle's anchors", {70, 160}, [&] { middle->SetAnchorMin({0.5f, 0}); });
    // With no horizontal span left the middle is -60 wide and the inner one -80: negative sizes
    // are kept, not clamped to zero.
    after("the middle's other anchor", {-80, 60}, [&] { middle->SetAnchorMax({0.5f, 0.5f}); });
    after("the middle's size along one axis", {80, 60},
          [&] { middle->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100); });
    // The middle keeps its size delta (100, -20) and its anchors, which span half the height of
    // the 60 × 50 parent: 25 - 20 = 5 high, and 20 less inside is -15.
    after("the middle under another parent", {80, -15}, [&] { middle->SetParent(other, false); });
    // Without a parent rectangle the size delta (100, -20) is the whole size, so the inner one is
    // (80, -40).
    after("the middle a root", {80, -40}, [&] { middle->SetParent(nullptr, false); });
    // Attaching and letting go happen with no read between them, so the result must equal that of
    // a root again.
    after("the middle back and the panel's children let go", {80, -40}, [&] {
        middle->SetParent(panel, false);
        panel->DetachChildren();
    });
    // Keeping the world placement affects the position, not the size: half of the panel's height
    // of 200, less 20, is 80, and the inner one is 60 high.
    after("the middle under the panel once more", {80, 60}, [&] { middle->SetParent(panel, true); });

    // A plain parent turned into a rectangle gives its child a size to stretch in.
    ExpectNear(onPlain->rect().size(), {-20, -20}, "inside a plain transform");
    // The new rectangle starts out at 100 × 100, which leaves 80 × 80 for the child.
    plain->AddComponent<RectTransform>();
    ExpectNear(onPlain->rect().size(), {80, 80}, "inside the new rectangle");
}

TEST_F(UiTest, AnAnchoredPositionWrittenAfterAChangeAboveItIsPlacedInTheNewParentRect) {
    // A rectangle anchored at its parent's lower left corner, placed anew
    // after each change of what its parent's rect depends on.
    auto panel = MakePanel();
    auto middle = MakeRect("Middle", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    auto corner = MakeRect("Corner", middle, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto other = MakeRect("Other", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 50});
    auto plain = GameObject::Create("Plain");

    const auto after = [&](const char* what, Vector2 expected, const std::function<void()>& change) {
        // Goes through the parent's rect once, so that the second write below meets a remembered
        // one. The two written values differ, so the second is a real move.
        corner->SetAnchoredPosition({1, 2}); // the parent's rect remembered before the change
        change();
        corner->SetAnchoredPosition({3, 4});
        const Vector3 local = corner->localPosition();
        ExpectNear(Vector2{local.x, local.y}, expected, what);
    };
    // The middle is 180 × 80 with its lower left corner at (-90, -40); adding (3, 4) gives (-87,
    // -36). The later expectations are worked out the same way from the parent of that moment.
    after("at first", {-87, -36}, [] {});
    after("the panel's size", {-137, -86}, [&] { panel->SetSizeDelta({300, 200}); });
    after("the middle's size", {-132, -86}, [&] { middle->SetSizeDelta({-30, -20}); });
    after("the corner under the panel", {-147, -96}, [&] { corner->SetParent(panel, false); });
    after("the corner under the other", {-27, -21}, [&] { corner->SetParent(other, false); });
    // A root and a child of a plain transform have no parent corner to count from, so the anchored
    // position is the local one.
    after("the corner a root", {3, 4}, [&] { corner->SetParent(nullptr, false); });
    after("the corner under a plain transform", {3, 4}, [&] { corner->SetParent(plain->transform(), false); });
    after("the plain transform made a rectangle", {-47, -46}, [&] { plain->AddComponent<RectTransform>(); });
    // Moves above it that write no size, anchor or pivot, and tree changes elsewhere.
    after("the corner under the middle again", {-132, -86}, [&] { corner->SetParent(middle, false); });
    // The corner's own parent stays the same, but that parent shrinks to 60 - 30 by 50 - 20, so
    // its lower left corner is now at (-15, -15).
    after("the middle under the other", {-12, -11}, [&] { middle->SetParent(other, false); });
    // Creating, renaming and deleting an object under the panel must leave the answer as it was,
    // whether or not it makes the parent's rect be worked out again.
    after("objects made, renamed and deleted elsewhere", {-12, -11}, [&] {
        auto made = GameObject::Create("Made", panel);
        made->SetName("Renamed");
        Engine::Object::DestroyImmediate(made);
    });
    after("the middle's children let go", {3, 4}, [&] { middle->DetachChildren(); });
}

TEST_F(UiTest, AnAnchoredPositionWrittenAfterItsOwnAnchorsOrPivotChangeIsPlacedByThem) {
    // Inside the 200 × 100 panel, whose lower left corner is at (-100, -50).
    auto panel = MakePanel();
    auto item = MakeRect("Item", panel, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    const auto after = [&](const char* what, Vector2 expected, const std::function<void()>& change) {
        item->SetAnchoredPosition({1, 2}); // placed before the change
        change();
        item->SetAnchoredPosition({3, 4});
        ExpectNear(item->localPosition().xy(), expected, what);
        // The local position read back gives the same anchored position.
        item->SetLocalPosition(item->localPosition());
        ExpectNear(item->anchoredPosition(), {3, 4}, what);
    };
    after("at first", {-97, -46}, [] {});
    // With anchors at 0 and 1 and a centred pivot the reference point is the panel's centre, (0,
    // 0).
    after("the upper anchor", {3, 4}, [&] { item->SetAnchorMax({1, 1}); });
    // The pivot picks the point between the anchors: x at the lower one, -100, and y at the upper
    // one, 50.
    after("the pivot", {-97, 54}, [&] { item->SetPivot({0, 1}); });
    // Only x moves, from -100 to 0. The pivot's y of 1 still picks the upper anchor, so y stays at
    // 54.
    after("the lower anchor", {3, 54}, [&] { item->SetAnchorMin({0.5f, 0.5f}); });
}

// Writing the anchored position keeps the local z and counts as a change of
// placement only when the local x or y it gives is another, whether the
// parent rect is remembered or worked out again first.
TEST_F(UiTest, AnAnchoredPositionWrittenIsAPlacementChangeOnlyWhereItMovesTheRectangle) {
    auto panel = MakePanel();
    // At the panel's lower left corner.
    auto item = MakeRect("Item", panel, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto other = MakeRect("Other", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // Gives z a value other than zero, so that a write that reset it would show in the position
    // checks below.
    item->SetLocalPosition({0, 0, 5});
    item->SetAnchoredPosition({1, 2});
    const struct {
        const char* what;
        bool sizeElsewhere; // another rectangle's size written first: the parent rect is worked out again
        Vector2 written;
        Vector2 local;
        bool moves;
    } cases[] = {
        {"the same", false, {1, 2}, {-99, -48}, false},
        {"another x", false, {3, 2}, {-97, -48}, true},
        {"another y", false, {3, 4}, {-97, -46}, true},
        {"the same after a size elsewhere", true, {3, 4}, {-97, -46}, false},
        {"another after a size elsewhere", true, {5, 6}, {-95, -44}, true},
    };
    for (const auto& c : cases) {
        if (c.sizeElsewhere) {
            other->SetSizeDelta(other->sizeDelta() + Vector2{10, 10});
        }
        // Read after the other rectangle's change and right before the write, so only the write
        // itself can account for a difference.
        const std::uint64_t before = item->LocalPlacementVersion();
        item->SetAnchoredPosition(c.written);
        EXPECT_EQ(item->LocalPlacementVersion() != before, c.moves) << c.what;
        ExpectNear(item->localPosition(), {c.local.x, c.local.y, 5}, c.what);
        ExpectNear(item->anchoredPosition(), c.written, c.what);
    }
}

TEST_F(UiTest, MovingToAnotherParent) {
    auto left = MakePanel();
    auto right = MakeRect("Right", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 0}, {100, 100});
    // The panel's upper right corner is at (100, 50), so the item starts at world (90, 40).
    auto item = MakeRect("Item", left, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {20, 20});

    // Keeping the world placement: the anchored position changes, the anchors stay.
    const Vector3 world = item->position();
    item->SetParent(right, true);
    ExpectNear(item->position(), world, "world position kept");
    EXPECT_EQ(item->anchorMin(), (Vector2{1, 1}));
    // The new parent's upper right corner is at (600, 100) in the world: 90 - 600 = -510 and 40 -
    // 100 = -60.
    ExpectNear(item->anchoredPosition(), {-510, -60}, "anchored from the new parent's corner");

    // Keeping the local values: the anchored values stay and the position follows
    // the new parent's corner.
    item->SetParent(left, false);
    // Moving back with the local values kept leaves (-510, -60) in place, so the starting value is
    // written again.
    item->SetAnchoredPosition({-10, -10});
    item->SetParent(right, false);
    ExpectNear(item->anchoredPosition(), {-10, -10}, "anchored kept");
    ExpectNear(item->localPosition().xy(), {90, 90}, "placed in the new parent's corner");

    // Becoming a root: no parent rectangle, the anchored position is the local one.
    item->SetParent(nullptr, false);
    ExpectNear(item->localPosition().xy(), {-10, -10}, "root");
}

TEST_F(UiTest, WritingTheLocalPositionSetsTheAnchoredPosition) {
    auto panel = MakePanel();
    auto item = MakeRect("Item", panel, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    item->SetLocalPosition({0, 0, 3});
    // The anchors are at the panel's corner (-100, -50), so local (0, 0) is (100, 50) away from
    // it; z passes through unchanged.
    ExpectNear(item->anchoredPosition3D(), {100, 50, 3}, "from the local position");
    item->SetPosition({-50, 0, 3});
    ExpectNear(item->anchoredPosition(), {50, 50}, "from the world position");
    item->SetAnchoredPosition3D({1, 2, 4});
    ExpectNear(item->localPosition(), {-99, -48, 4}, "back to the local position");
}

TEST_F(UiTest, OffsetsMoveOneCornerOnly) {
    auto panel = MakePanel();
    auto item = MakeRect("Item", panel, {0, 0}, {1, 1}, {0.25f, 0.75f}, {3, 4}, {-20, -10});
    const Vector2 otherMax = item->offsetMax();
    // Moving one corner has to change both the size delta and the anchored position, as the pivot
    // is off centre. The opposite offset, read just before, shows that the two changes balance.
    item->SetOffsetMin({5, 6});
    ExpectNear(item->offsetMin(), {5, 6}, "min set");
    ExpectNear(item->offsetMax(), otherMax, "max kept");
    const Vector2 otherMin = item->offsetMin();
    item->SetOffsetMax({-7, -8});
    ExpectNear(item->offsetMax(), {-7, -8}, "max set");
    ExpectNear(item->offsetMin(), otherMin, "min kept");
    ExpectNear(item->rect().size(), {200 - 5 - 7, 100 - 6 - 8}, "size between the corners");

    item->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
    EXPECT_FLOAT_EQ(item->rect().width, 50);
    // The anchors span the parent's 200, so a width of 50 needs a size delta of 50 - 200 = -150.
    EXPECT_FLOAT_EQ(item->sizeDelta().x, -150);
}

TEST_F(UiTest, WorldCornersGoThroughTheParentsScaleAndPosition) {
    auto panel = MakePanel();
    panel->SetLocalScale({2, 2, 1});
    panel->SetLocalPosition({1000, 0, 0});
    auto item = MakeRect("Item", panel, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 20});
    // Corners run clockwise from the lower left. The panel's own corner (-100, -50) is doubled and
    // moved by 1000 to (800, -100), and the 10 × 20 item covers 20 × 40 in the world.
    const auto corners = item->GetWorldCorners();
    ExpectNear(corners[0], {800, -100, 0}, "lower left");
    ExpectNear(corners[1], {800, -60, 0}, "upper left");
    ExpectNear(corners[2], {820, -60, 0}, "upper right");
    ExpectNear(corners[3], {820, -100, 0}, "lower right");
}

TEST_F(UiTest, TheTransformOfAUiObjectIsItsRectangle) {
    auto ui = GameObject::Create<RectTransform>("Window");
    const Handle<Transform> transform = ui->transform();
    EXPECT_TRUE(HandleCast<RectTransform>(transform));
    // The rectangle is the object's one transform, found under both types and counted once. That
    // is why adding a second transform of either type throws.
    EXPECT_EQ(ui->GetComponent<Transform>(), transform);
    EXPECT_EQ(ui->GetComponent<RectTransform>(), HandleCast<RectTransform>(transform));
    EXPECT_EQ(ui->ComponentCount(), 1u);
    EXPECT_FALSE(HandleCast<RectTransform>(GameObject::Create("Plain")->transform()));
    EXPECT_THROW(ui->AddComponent<RectTransform>(), InvalidOperationException);
    EXPECT_THROW(ui->AddComponent<Transform>(), InvalidOperationException);
}

TEST_F(UiTest, AddingARectangleReplacesThePlainTransformInPlace) {
    auto panel = MakePanel();
    auto object = GameObject::Create("Object", panel);
    auto child = GameObject::Create("Child", object->transform());
    const Handle<Transform> before = object->transform();
    before->SetLocalPosition({30, 40, 5});
    before->SetLocalScale({2, 2, 2});
    int disposed = 0;
    Rx::Subject<int> subject;
    // Two kinds of lifetime are tied to the old transform, a subscription and a plain disposable.
    // The counter shows whether replacing the transform ends them early.
    subject.Subscribe([](int) {}).AddTo(*before);
    Rx::Disposable([&disposed] { ++disposed; }).AddTo(*before);

    const Handle<RectTransform> rect = object->AddComponent<RectTransform>();
    ASSERT_TRUE(rect);
    // The old handles read the rectangle, which kept the placement.
    EXPECT_EQ(Handle<Transform>(rect), before);
    EXPECT_TRUE(HandleCast<RectTransform>(before));
    EXPECT_EQ(object->ComponentCount(), 1u);
    ExpectNear(rect->localPosition(), {30, 40, 5}, "local position kept");
    EXPECT_EQ(rect->localScale(), (Vector3{2, 2, 2}));
    // Under the centred panel the kept local position (30, 40) reads as the same anchored
    // position, so the new rectangle's anchors refer to the panel's centre.
    ExpectNear(rect->anchoredPosition(), {30, 40}, "anchored from the kept position");
    EXPECT_EQ(child->transform()->parent(), before);
    // What was tied to the old transform lives on with the rectangle.
    EXPECT_EQ(disposed, 0);
    // Destroying the object runs the disposable exactly once and empties the handle taken before
    // the replacement.
    Object::DestroyImmediate(object);
    EXPECT_EQ(disposed, 1);
    EXPECT_FALSE(before);
}

TEST_F(UiTest, ACanvasMakesItsObjectAUiObject) {
    auto root = GameObject::Create("Canvas");
    auto canvas = root->AddComponent<Canvas>();
    // Adding the canvas alone swaps the plain transform for a rectangle; nothing here asks for a
    // RectTransform.
    EXPECT_TRUE(HandleCast<RectTransform>(root->transform()));
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(canvas->sortingOrder(), 0);
    // The canvas sizes the tree: a stretched child takes its size.
    auto canvasRect = HandleCast<RectTransform>(root->transform());
    canvasRect->SetSizeDelta({1334, 750});
    auto full = MakeRect("Full", canvasRect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_EQ(full->rect().size(), (Vector2{1334, 750}));
    // The search upwards from the stretched child passes its own object, which has no canvas, and
    // finds the one on the root.
    EXPECT_EQ(full->GetComponentInParent<Canvas>(), canvas);
}

} // namespace
