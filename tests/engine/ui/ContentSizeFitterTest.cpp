/*
 * Checks that a fitter resizes its own rectangle to the minimum or preferred size that layout
 * components on the same object report, each axis by itself. The first test feeds it fixed sizes
 * from a LayoutElement and rebuilds directly; the second lets texts under a vertical group decide
 * the height and runs a whole frame. There the widths must be settled before the heights, since a
 * text's wrapped height depends on its width.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/TextFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::ContentSizeFitter;
using FitMode = Engine::ContentSizeFitter::FitMode;

using ContentSizeFitterTest = QuarnTest::TextLayoutFixture;

TEST_F(ContentSizeFitterTest, FitsEachAxisToTheMinimumOrPreferredSize) {
    struct Case {
        FitMode horizontal;
        FitMode vertical;
        float width;
        float height;
    };
    // The rectangle starts at 10 × 10, so a 10 marks an axis left alone. The other numbers are the
    // element's minimum of 30 × 20 and preferred size of 80 × 60.
    const Case cases[] = {
        {FitMode::Unconstrained, FitMode::Unconstrained, 10.0f, 10.0f},
        {FitMode::PreferredSize, FitMode::Unconstrained, 80.0f, 10.0f},
        {FitMode::MinSize, FitMode::PreferredSize, 30.0f, 60.0f},
        {FitMode::Unconstrained, FitMode::MinSize, 10.0f, 20.0f},
    };
    for (const Case& c : cases) {
        auto rect = MakeRect("Fitted", {10.0f, 10.0f});
        auto element = rect->gameObject()->AddComponent<Engine::LayoutElement>();
        element->SetMinWidth(30.0f);
        element->SetPreferredWidth(80.0f);
        element->SetMinHeight(20.0f);
        element->SetPreferredHeight(60.0f);
        auto fitter = rect->gameObject()->AddComponent<ContentSizeFitter>();
        fitter->SetHorizontalFit(c.horizontal);
        fitter->SetVerticalFit(c.vertical);
        // Rebuilds on the spot, so the sizes can be read without running a frame.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        EXPECT_FLOAT_EQ(rect->rect().width, c.width);
        EXPECT_FLOAT_EQ(rect->rect().height, c.height);
        // The upper-left corner stays where it was (the pivot is there).
        EXPECT_EQ(rect->anchoredPosition().x, 0.0f);
        EXPECT_EQ(rect->anchoredPosition().y, 0.0f);
        Engine::Object::DestroyImmediate(rect->gameObject());
    }
}

TEST_F(ContentSizeFitterTest, AGroupUnderAFitterGrowsWithItsTexts) {
    // A column of two labels wrapping at 200, the column as tall as they are.
    auto column = MakeRect("Column", {200.0f, 10.0f});
    auto group = column->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
    // Keeps the labels at their preferred heights instead of stretching them over spare height in
    // the column.
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(6.0f);
    // The two 4s pad top and bottom; the sides stay at 0, so the labels get the full width of 200.
    group->SetPadding({0, 0, 4, 4});
    column->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
    auto first = MakeRect("First", {10.0f, 10.0f}, column)->gameObject()->AddComponent<Engine::Text>();
    auto second = MakeRect("Second", {10.0f, 10.0f}, column)->gameObject()->AddComponent<Engine::Text>();
    first->SetText("一行");
    second->SetText("とても長い文章は二百の幅では一行に収まらない");
    Frame();
    // Neither text sets a font size, so 14 is the size they start with.
    const float line = QuarnTest::TestFont()->lineHeight() * 14.0f;
    EXPECT_FLOAT_EQ(first->rectTransform()->rect().width, 200.0f);
    EXPECT_FLOAT_EQ(first->rectTransform()->rect().height, line);
    EXPECT_FLOAT_EQ(second->rectTransform()->rect().height, 2.0f * line);
    // Top padding, one line, spacing, two lines, bottom padding: three lines plus 14 units.
    EXPECT_FLOAT_EQ(column->rect().height, 4.0f + line + 6.0f + 2.0f * line + 4.0f);
    EXPECT_FLOAT_EQ(InParent(*second->rectTransform()).y, 4.0f + line + 6.0f);
}

} // namespace
