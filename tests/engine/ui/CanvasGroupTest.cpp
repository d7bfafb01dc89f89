/*
 * Checks how the canvas groups above a graphic combine into one alpha and two yes-or-no answers,
 * and that a renderer's colour is kept apart from its graphic's. Alphas multiply, while
 * interaction and raycasts are refused as soon as one counted group refuses. Groups above one that
 * ignores its parents do not count.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class CanvasGroupTest : public UiTest::UiFixture {};

TEST_F(CanvasGroupTest, GroupsCombineDownTheTreeUntilOneIgnoresItsParents) {
    auto canvas = MakeCanvas("Canvas");
    auto outer = MakeRect("Outer", canvas->transform(), {}, {100.0f, 100.0f});
    auto inner = MakeRect("Inner", outer, {}, {50.0f, 50.0f});
    auto image = Make<Image>("Icon", inner, {}, {10.0f, 10.0f});
    const GameObject& icon = *image->gameObject();

    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(icon), 1.0f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(icon));
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(icon));

    auto outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    auto innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    outerGroup->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    outerGroup->SetInteractable(false);
    outerGroup->SetBlocksRaycasts(false);
    // 0.5 × 0.5, and the renderer reports the same product as its inherited alpha.
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(icon), 0.25f);
    EXPECT_FLOAT_EQ(image->canvasRenderer()->GetInheritedAlpha(), 0.25f);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(icon)) << "one group that says no is enough";
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(icon));

    // From here the outer group drops out with its alpha and both its refusals, so the inner 0.5
    // stands alone.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(icon), 0.5f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(icon));
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(icon));
    innerGroup->SetInteractable(false);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(icon));

    // A disabled group has no say, not even to cut the chain.
    innerGroup->SetEnabled(false);
    // This 0.5 is the outer group's: the inner one is passed over together with its ignore flag,
    // which brings the outer refusals back.
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(icon), 0.5f);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(icon));
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(*outer->gameObject()));
}

TEST_F(CanvasGroupTest, TheRendererColourIsItsOwnBesideTheGraphics) {
    auto image = Make<Image>("Icon", MakeCanvas("Canvas")->transform(), {}, {10.0f, 10.0f});
    auto renderer = image->canvasRenderer();
    EXPECT_EQ(renderer, image->GetComponent<CanvasRenderer>());
    EXPECT_EQ(renderer->GetColor(), Color::white());
    renderer->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    // Replaces only the fourth component: the 1.0 set with the colour becomes 0.25 and the other
    // three stay.
    renderer->SetAlpha(0.25f);
    EXPECT_EQ(renderer->GetColor(), (Color{0.5f, 0.5f, 0.5f, 0.25f}));
    EXPECT_FLOAT_EQ(renderer->GetAlpha(), 0.25f);
    EXPECT_EQ(image->color(), Color::white()) << "the graphic's own colour is apart";
}

} // namespace
