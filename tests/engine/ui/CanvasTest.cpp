#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

class CanvasTest : public UiTest::UiFixture {};

// `what` names the point in the failure message, because the reported line lies in this helper and
// not at the call.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(CanvasTest, TheScreenIs1334By750UntilSet) {
    EXPECT_EQ(Screen::width(), 1334);
    EXPECT_EQ(Screen::height(), 750);
    Screen::SetResolution(1024, 576, true, 15);
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Screen::height(), 576);
    EXPECT_EQ(Screen::preferredRefreshRate(), 15);
    // Zero and negative sizes both become 1; they are neither kept nor ignored in favour of the
    // old size.
    Screen::SetResolution(0, -5, false);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    EXPECT_FALSE(Screen::fullScreen());
}

TEST_F(CanvasTest, AnOverlayCanvasCoversTheScreenAndFollowsItsSize) {
    auto canvas = MakeCanvas("Canvas");
    auto rect = HandleCast<RectTransform>(canvas->transform());
    EXPECT_EQ(rect->rect().size(), (Vector2{1334.0f, 750.0f}));
    // The origin is the lower left corner of the screen, so the canvas's centre sits at half its
    // size.
    EXPECT_EQ(rect->position(), (Vector3{667.0f, 375.0f, 0.0f}));
    EXPECT_EQ(canvas->pixelRect(), (Rect{0.0f, 0.0f, 1334.0f, 750.0f}));
    EXPECT_FALSE(canvas->renderingCamera());

    // A stretched child follows the screen at the next frame.
    auto full = MakeRect("Full", rect, {}, {0.0f, 0.0f});
    // Anchors in opposite corners with a size delta of zero make the child exactly as large as its
    // parent, so its size shows whether the canvas followed the screen.
    full->SetAnchorMin({0.0f, 0.0f});
    full->SetAnchorMax({1.0f, 1.0f});
    Screen::SetResolution(2668, 1500, true);
    Frame();
    EXPECT_EQ(full->rect().size(), (Vector2{2668.0f, 1500.0f}));
    // World units are screen pixels: the child's corner is the screen's.
    ExpectNear(full->GetWorldCorners()[2], {2668.0f, 1500.0f, 0.0f}, "upper right");
}

TEST_F(CanvasTest, TheReferenceScalerFitsThe1334By750LayoutInsideTheScreen) {
    struct Case {
        int width, height;
        float factor;
    };
    // The factor is the smaller of width / 1334 and height / 750. For 2668 × 750 that is min(2, 1)
    // = 1, and for 2436 × 1125 it is min(1.83, 1.5) = 1.5.
    const Case cases[] = {
        {1334, 750, 1.0f},  {2668, 1500, 2.0f}, {2668, 750, 1.0f}, {1334, 1500, 1.0f}, {1000, 750, 1000.0f / 1334.0f},
        {2436, 1125, 1.5f}, // a wide phone: the height decides
    };
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height, true);
        auto canvas = MakeCanvas("Canvas");
        // Nothing is set on the scaler, so its defaults have to supply the 1334 × 750 reference.
        canvas->gameObject()->AddComponent<CanvasScaler>();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.factor) << c.width << "x" << c.height;
        auto rect = HandleCast<RectTransform>(canvas->transform());
        // The axis that did not decide the factor gets more units than the reference: 2668 × 750
        // at factor 1 is 2668 units wide, not 1334.
        EXPECT_NEAR(rect->rect().width * c.factor, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(rect->rect().height * c.factor, static_cast<float>(c.height), 1e-2f);
        EXPECT_FLOAT_EQ(rect->localScale().x, c.factor);
        Object::DestroyImmediate(canvas->gameObject());
    }
    // The scaler follows a resolution change once a frame.
    Screen::SetResolution(1334, 750, true);
    auto canvas = MakeCanvas("Canvas");
    canvas->gameObject()->AddComponent<CanvasScaler>();
    Screen::SetResolution(667, 375, true);
    Frame();
    // Half the reference on both axes halves the factor, while the rectangle keeps its 1334 × 750
    // units.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(HandleCast<RectTransform>(canvas->transform())->rect().size(), (Vector2{1334.0f, 750.0f}));
    // Code that reads sizes at once forces the update.
    Screen::SetResolution(1334, 1500, true);
    Canvas::ForceUpdateCanvases();
    // min(1334 / 1334, 1500 / 750) = 1, so the doubled height shows up as 1500 units instead of a
    // larger scale.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(HandleCast<RectTransform>(canvas->transform())->rect().size(), (Vector2{1334.0f, 1500.0f}));
}

// A scaler finds the canvas of its object again once the tree has changed:
// one added after it, none once that one is gone, and the one added then; a
// canvas keeps placing its own rectangle across changes elsewhere.
TEST_F(CanvasTest, AScalerAndItsCanvasFollowTheComponentsOfTheirObject) {
    auto object = GameObject::Create<RectTransform>("Canvas");
    object->AddComponent<CanvasScaler>();
    Frame();
    Screen::SetResolution(2668, 1500, true);
    auto first = object->AddComponent<Canvas>();
    Frame();
    EXPECT_FLOAT_EQ(first->scaleFactor(), 2.0f);
    const auto rect = HandleCast<RectTransform>(object->transform());
    EXPECT_EQ(rect->rect().size(), (Vector2{1334.0f, 750.0f}));

    Object::DestroyImmediate(first);
    Screen::SetResolution(1334, 750, true);
    Frame();
    auto second = object->AddComponent<Canvas>();
    Frame();
    EXPECT_FLOAT_EQ(second->scaleFactor(), 1.0f);
    EXPECT_EQ(rect->rect().size(), (Vector2{1334.0f, 750.0f}));

    Object::DestroyImmediate(GameObject::Create("Elsewhere"));
    Screen::SetResolution(667, 750, true);
    Frame();
    EXPECT_FLOAT_EQ(second->scaleFactor(), 0.5f);
    EXPECT_EQ(rect->rect().size(), (Vector2{1334.0f, 1500.0f}));
    EXPECT_EQ(rect->position(), (Vector3{333.5f, 375.0f, 0.0f}));
}

TEST_F(CanvasTest, NestedCanvasesShareTheirRootsOrderUnlessTheyOverrideIt) {
    auto root = MakeCanvas("Root", 5);
    root->SetScaleFactor(2.0f);
    auto panel = MakeRect("Panel", root->transform(), {}, {10.0f, 10.0f});
    auto nested = panel->gameObject()->AddComponent<Canvas>();
    // The 50 is kept but has no effect until sorting is overridden below; until then the root's 5
    // is what callers read.
    nested->SetSortingOrder(50);
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), root);
    EXPECT_EQ(nested->sortingOrder(), 5);
    EXPECT_FLOAT_EQ(nested->scaleFactor(), 2.0f);
    // A nested canvas's own factor does not count, and one two canvases down
    // reads the outermost one's.
    nested->SetScaleFactor(3.0f);
    EXPECT_FLOAT_EQ(nested->scaleFactor(), 2.0f);
    auto inner = Make<Canvas>("Inner", panel, {}, {4.0f, 4.0f});
    EXPECT_EQ(inner->rootCanvas(), root);
    EXPECT_FLOAT_EQ(inner->scaleFactor(), 2.0f);
    nested->SetOverrideSorting(true);
    EXPECT_EQ(nested->sortingOrder(), 50);
    // A nested canvas keeps the place its rectangle gives it.
    EXPECT_EQ(panel->rect().size(), (Vector2{10.0f, 10.0f}));
    EXPECT_EQ(Canvas::FindNearestCanvas(*panel), nested);
    // A disabled canvas is skipped, and the search goes on up to the root.
    nested->SetEnabled(false);
    EXPECT_EQ(Canvas::FindNearestCanvas(*panel), root);
}

TEST_F(CanvasTest, ACameraCanvasFillsTheCamerasViewAtItsPlaneDistance) {
    auto cameraObject = GameObject::Create("UICamera");
    auto camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(3.75f); // 7.5 units high
    cameraObject->GetTransform().SetPosition({10.0f, 0.0f, -50.0f});

    auto canvas = MakeCanvas("Canvas");
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetPlaneDistance(20.0f);
    canvas->SetWorldCamera(camera);
    EXPECT_EQ(canvas->renderingCamera(), camera);
    auto rect = HandleCast<RectTransform>(canvas->transform());
    EXPECT_EQ(rect->rect().size(), (Vector2{1334.0f, 750.0f}));
    // The plane lies 20 in front of the camera along z: -50 + 20 = -30.
    ExpectNear(rect->position(), {10.0f, 0.0f, -30.0f}, "centre");
    // 7.5 world units are spread over 750 canvas units, so one canvas unit is 0.01 world units.
    EXPECT_NEAR(rect->localScale().x, 7.5f / 750.0f, 1e-6f);

    // A button's corner lands on the screen where its canvas units say.
    auto button = MakeRect("Button", rect, {100.0f, 50.0f}, {20.0f, 10.0f});
    const Vector3 corner = camera->WorldToScreenPoint(button->GetWorldCorners()[2]);
    // The button's centre (100, 50) plus half its size (10, 5) puts the corner (110, 55) from the
    // middle of the screen.
    EXPECT_NEAR(corner.x, 667.0f + 110.0f, 1e-2f);
    EXPECT_NEAR(corner.y, 375.0f + 55.0f, 1e-2f);
    EXPECT_NEAR(corner.z, 20.0f, 1e-3f);

    // Without a camera it is placed as an overlay; world canvases keep their own place.
    canvas->SetWorldCamera({});
    EXPECT_EQ(rect->position(), (Vector3{667.0f, 375.0f, 0.0f}));
    canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    // In world space nothing fits the rectangle to the screen any more, so a size and position set
    // by hand must survive the frame below.
    rect->SetSizeDelta({3.0f, 2.0f});
    rect->SetPosition({1.0f, 2.0f, 3.0f});
    Frame();
    EXPECT_EQ(rect->rect().size(), (Vector2{3.0f, 2.0f}));
    EXPECT_EQ(rect->position(), (Vector3{1.0f, 2.0f, 3.0f}));
}

TEST_F(CanvasTest, AScaleFactorThatIsNoPositiveNumberIsRefused) {
    auto canvas = MakeCanvas("Canvas");
    // Each bad value leaves the starting factor of 1 in place. NaN has its own entry because it
    // compares false with everything, so a check for `value <= 0` alone would let it through.
    for (const float bad : {0.0f, -1.0f, std::nanf("")}) {
        canvas->SetScaleFactor(bad);
        EXPECT_EQ(canvas->scaleFactor(), 1.0f);
    }
}

// A canvas below a plain parent is a root while no enabled canvas is above
// it: each frame it and its scaler take the screen then, and leave it to the
// canvas above while that one is enabled, switched on and off without any
// change to the tree's shape.
TEST_F(CanvasTest, ACanvasBelowAnotherPlacesItselfOnlyWhileThatOneIsOff) {
    auto outer = MakeCanvas("Outer");
    outer->SetEnabled(false);
    auto panel = MakeRect("Panel", outer->transform(), {}, {10.0f, 20.0f});
    panel->gameObject()->AddComponent<CanvasScaler>();
    auto canvas = panel->gameObject()->AddComponent<Canvas>();
    Screen::SetResolution(2668, 1500, true);
    Frame();
    EXPECT_TRUE(canvas->isRootCanvas());
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    EXPECT_EQ(panel->rect().size(), (Vector2{1334.0f, 750.0f}));

    outer->SetEnabled(true);
    panel->SetSizeDelta({10.0f, 20.0f});
    Screen::SetResolution(1334, 750, true);
    Frame();
    EXPECT_FALSE(canvas->isRootCanvas());
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f); // the outer one's
    EXPECT_EQ(panel->rect().size(), (Vector2{10.0f, 20.0f}));
    outer->SetScaleFactor(3.0f);
    canvas->SetEnabled(false);
    canvas->SetEnabled(true);
    EXPECT_EQ(panel->rect().size(), (Vector2{10.0f, 20.0f}));

    outer->SetEnabled(false);
    Frame();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(panel->rect().size(), (Vector2{1334.0f, 750.0f}));
}

// A root canvas that has settled under a plain parent takes its place back at
// the next frame after any change to what placing it reads: its rectangle's
// anchors, pivot, size, turn, scale or position, its parent's placement, the
// screen or its factor.
TEST_F(CanvasTest, ASettledCanvasTakesItsPlaceBackAfterAnyChangeToWhatItReads) {
    struct Case {
        const char* name;
        void (*change)(RectTransform& rect, Transform& parent, Canvas& canvas);
    };
    const Case cases[] = {
        {"anchor min", [](RectTransform& r, Transform&, Canvas&) { r.SetAnchorMin({0.25f, 0.0f}); }},
        {"anchor max", [](RectTransform& r, Transform&, Canvas&) { r.SetAnchorMax({1.0f, 1.0f}); }},
        {"pivot", [](RectTransform& r, Transform&, Canvas&) { r.SetPivot({0.0f, 1.0f}); }},
        {"size", [](RectTransform& r, Transform&, Canvas&) { r.SetSizeDelta({5.0f, 6.0f}); }},
        {"offset", [](RectTransform& r, Transform&, Canvas&) { r.SetOffsetMax({7.0f, 8.0f}); }},
        {"turn", [](RectTransform& r, Transform&, Canvas&) { r.SetLocalEulerAngles({0.0f, 0.0f, 30.0f}); }},
        {"scale", [](RectTransform& r, Transform&, Canvas&) { r.SetLocalScale({3.0f, 3.0f, 3.0f}); }},
        {"position", [](RectTransform& r, Transform&, Canvas&) { r.SetAnchoredPosition({9.0f, 9.0f}); }},
        {"parent moved", [](RectTransform&, Transform& p, Canvas&) { p.SetLocalPosition({40.0f, 0.0f, 0.0f}); }},
        {"screen", [](RectTransform&, Transform&, Canvas&) { Screen::SetResolution(2668, 1500, true); }},
        {"factor", [](RectTransform&, Transform&, Canvas& c) { c.SetScaleFactor(2.0f); }},
    };
    for (const Case& c : cases) {
        Screen::SetResolution(1334, 750, true);
        auto parent = GameObject::Create("Plain");
        auto object = GameObject::Create<RectTransform>("Canvas", parent->transform());
        auto canvas = object->AddComponent<Canvas>();
        auto rect = HandleCast<RectTransform>(object->transform());
        Frame();
        Frame();
        c.change(*rect, parent->GetTransform(), *canvas);
        Frame();
        const float factor = canvas->scaleFactor();
        const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        EXPECT_EQ(rect->anchorMin(), (Vector2{})) << c.name;
        EXPECT_EQ(rect->anchorMax(), (Vector2{})) << c.name;
        EXPECT_EQ(rect->pivot(), (Vector2{0.5f, 0.5f})) << c.name;
        EXPECT_EQ(rect->sizeDelta(), (Vector2{screen.x / factor, screen.y / factor})) << c.name;
        EXPECT_EQ(rect->localEulerAngles(), (Vector3{})) << c.name;
        EXPECT_EQ(rect->localScale(), (Vector3{factor, factor, factor})) << c.name;
        ExpectNear(rect->position(), {screen.x * 0.5f, screen.y * 0.5f, 0.0f}, c.name);
        Object::DestroyImmediate(parent);
    }
}

} // namespace
