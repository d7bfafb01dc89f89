/*
 * Checks which screen points a chain of nested masks lets through, and how screen points turn into
 * rectangle coordinates when a canvas draws through a camera. Trees of images, masks and canvases
 * are built around the screen centre, so expected edges come from adding offsets to (667, 375).
 * The mask tests then change one component's state and ask again about a point, which ties the new
 * answer to that change alone.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransformUtility.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class MaskTest : public UiTest::UiFixture {};

TEST_F(MaskTest, APointIsInsideTheChainOnlyInsideEveryWorkingMask) {
    auto canvas = MakeCanvas("Canvas");
    // The screen centre is (667, 375); the viewport spans 567..767 × 325..425.
    auto viewport = Make<Image>("Viewport", canvas->transform(), {}, {200.0f, 100.0f});
    auto mask = viewport->gameObject()->AddComponent<Mask>();
    auto inner = Make<Image>("Inner", viewport->rectTransform(), {80.0f, 0.0f}, {100.0f, 100.0f});
    auto innerMask = inner->gameObject()->AddComponent<Mask>();
    // Hiding the mask's graphic does not stop it clipping: the case at x = 620 below is outside
    // only because of this mask.
    innerMask->SetShowMaskGraphic(false);
    auto item = Make<Image>("Item", inner->rectTransform(), {}, {400.0f, 400.0f});
    const GameObject& target = *item->gameObject();

    struct Case {
        Vector2 screen;
        bool inside;
    };
    const Case cases[] = {
        {{700.0f, 375.0f}, true},  // inside both
        {{620.0f, 375.0f}, false}, // inside the viewport, left of the inner mask (697..797)
        {{780.0f, 375.0f}, false}, // inside the inner mask, right of the viewport
        {{700.0f, 430.0f}, false}, // above both
        {{767.0f, 425.0f}, true},  // the corner: edges count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mask::IsInsideMaskChain(target, c.screen, nullptr), c.inside) << c.screen.x << ", " << c.screen.y;
    }
    EXPECT_TRUE(mask->MaskEnabled());
    // Asks this one mask alone: 600 lies in 567..767 and 500 does not. The inner mask, which
    // starts at 697, plays no part.
    EXPECT_TRUE(mask->IsRaycastLocationValid({600.0f, 375.0f}, nullptr));
    EXPECT_FALSE(mask->IsRaycastLocationValid({500.0f, 375.0f}, nullptr));

    // A disabled mask, or one without graphic, clips nothing.
    innerMask->SetEnabled(false);
    // The same point was outside while the inner mask worked; now only the viewport's 567..767
    // counts.
    EXPECT_TRUE(Mask::IsInsideMaskChain(target, {620.0f, 375.0f}, nullptr));
    auto bare = MakeRect("Bare", canvas->transform(), {}, {1.0f, 1.0f})->gameObject()->AddComponent<Mask>();
    EXPECT_FALSE(bare->MaskEnabled());
    EXPECT_TRUE(bare->IsRaycastLocationValid({0.0f, 0.0f}, nullptr));
}

TEST_F(MaskTest, ANestedCanvasWithItsOwnSortingEndsTheChain) {
    auto canvas = MakeCanvas("Canvas");
    auto viewport = Make<Image>("Viewport", canvas->transform(), {}, {100.0f, 100.0f});
    viewport->gameObject()->AddComponent<Mask>();
    auto popup = MakeRect("Popup", viewport->rectTransform(), {}, {600.0f, 600.0f});
    auto popupCanvas = popup->gameObject()->AddComponent<Canvas>();
    auto item = Make<Image>("Item", popup, {}, {600.0f, 600.0f});
    EXPECT_FALSE(Mask::IsInsideMaskChain(*item->gameObject(), {900.0f, 375.0f}, nullptr));
    // The viewport spans 617..717, so x = 900 is clipped as long as the chain passes through the
    // nested canvas. With its own sorting the walk stops there and never reaches the viewport's
    // mask.
    popupCanvas->SetOverrideSorting(true);
    EXPECT_TRUE(Mask::IsInsideMaskChain(*item->gameObject(), {900.0f, 375.0f}, nullptr));
}

TEST_F(MaskTest, ScreenPointsMapOntoRectanglesThroughTheCanvasCamera) {
    auto cameraObject = GameObject::Create("UICamera");
    auto camera = cameraObject->AddComponent<Camera>();
    auto canvas = MakeCanvas("Canvas");
    canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    auto rect = MakeRect("Button", canvas->transform(), {100.0f, 0.0f}, {40.0f, 20.0f});
    // Puts the lower left corner on the anchored position, at screen (767, 375), so local
    // coordinates count from that corner.
    rect->SetPivot({0.0f, 0.0f});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {667.0f + 110.0f, 375.0f + 5.0f},
                                                                         camera.Get(), local));
    EXPECT_NEAR(local.x, 10.0f, 1e-2f);
    EXPECT_NEAR(local.y, 5.0f, 1e-2f);
    // The rectangle is 40 wide from x = 767: an offset of 139 is 39 into it, while 141 below is
    // one past its right edge.
    EXPECT_TRUE(
        RectTransformUtility::RectangleContainsScreenPoint(*rect, {667.0f + 139.0f, 375.0f + 19.0f}, camera.Get()));
    EXPECT_FALSE(
        RectTransformUtility::RectangleContainsScreenPoint(*rect, {667.0f + 141.0f, 375.0f + 5.0f}, camera.Get()));
    // Corner 0 is the lower left one, so the way back from world to screen must give (767, 375).
    const Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera.Get(), rect->GetWorldCorners()[0]);
    EXPECT_NEAR(screen.x, 767.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 375.0f, 1e-2f);
}

} // namespace
