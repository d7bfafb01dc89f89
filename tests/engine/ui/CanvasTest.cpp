#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

class CanvasTest : public UiTest::UiFixture {};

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
    Screen::SetResolution(0, -5, false);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    EXPECT_FALSE(Screen::fullScreen());
}

TEST_F(CanvasTest, AnOverlayCanvasCoversTheScreenAndFollowsItsSize) {
    auto canvas = MakeCanvas("Canvas");
    auto rect = HandleCast<RectTransform>(canvas->transform());
    EXPECT_EQ(rect->rect().size(), (Vector2{1334.0f, 750.0f}));
    EXPECT_EQ(rect->position(), (Vector3{667.0f, 375.0f, 0.0f}));
    EXPECT_EQ(canvas->pixelRect(), (Rect{0.0f, 0.0f, 1334.0f, 750.0f}));
    EXPECT_FALSE(canvas->renderingCamera());

    // A stretched child follows the screen at the next frame.
    auto full = MakeRect("Full", rect, {}, {0.0f, 0.0f});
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
    const Case cases[] = {
        {1334, 750, 1.0f},  {2668, 1500, 2.0f}, {2668, 750, 1.0f}, {1334, 1500, 1.0f}, {1000, 750, 1000.0f / 1334.0f},
        {2436, 1125, 1.5f}, // a wide phone: the height decides
    };
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height, true);
        auto canvas = MakeCanvas("Canvas");
        canvas->gameObject()->AddComponent<CanvasScaler>();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.factor) << c.width << "x" << c.height;
        auto rect = HandleCast<RectTransform>(canvas->transform());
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
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(HandleCast<RectTransform>(canvas->transform())->rect().size(), (Vector2{1334.0f, 750.0f}));
    // Code that reads sizes at once forces the update.
    Screen::SetResolution(1334, 1500, true);
    Canvas::ForceUpdateCanvases();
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
    ExpectNear(rect->position(), {10.0f, 0.0f, -30.0f}, "centre");
    EXPECT_NEAR(rect->localScale().x, 7.5f / 750.0f, 1e-6f);

    // A button's corner lands on the screen where its canvas units say.
    auto button = MakeRect("Button", rect, {100.0f, 50.0f}, {20.0f, 10.0f});
    const Vector3 corner = camera->WorldToScreenPoint(button->GetWorldCorners()[2]);
    EXPECT_NEAR(corner.x, 667.0f + 110.0f, 1e-2f);
    EXPECT_NEAR(corner.y, 375.0f + 55.0f, 1e-2f);
    EXPECT_NEAR(corner.z, 20.0f, 1e-3f);

    // Without a camera it is placed as an overlay; world canvases keep their own place.
    canvas->SetWorldCamera({});
    EXPECT_EQ(rect->position(), (Vector3{667.0f, 375.0f, 0.0f}));
    canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    rect->SetSizeDelta({3.0f, 2.0f});
    rect->SetPosition({1.0f, 2.0f, 3.0f});
    Frame();
    EXPECT_EQ(rect->rect().size(), (Vector2{3.0f, 2.0f}));
    EXPECT_EQ(rect->position(), (Vector3{1.0f, 2.0f, 3.0f}));
}

TEST_F(CanvasTest, AScaleFactorThatIsNoPositiveNumberIsRefused) {
    auto canvas = MakeCanvas("Canvas");
    for (const float bad : {0.0f, -1.0f, std::nanf("")}) {
        canvas->SetScaleFactor(bad);
        EXPECT_EQ(canvas->scaleFactor(), 1.0f);
    }
}

} // namespace
