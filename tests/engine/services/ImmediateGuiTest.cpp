/*
 * Drawer callbacks are turned into a flat list of boxes and labels with resolved rectangles. A
 * test registers drawers, holds their handles, and calls RecordFrame, which runs them and returns
 * the items in recording order. The second test covers refused calls and failing drawers, reading
 * the outcome from the frame and the captured log.
 */
#include "engine/services/ImmediateGui.h"

#include "engine/base/Exceptions.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Engine::Gui;
using Engine::GuiItem;
using Engine::GuiLayout;
using Engine::GuiRect;
using Engine::ImmediateGui;

TEST(ImmediateGui, DrawersPlaceBoxesAndLayoutLabelsInOrder) {
    auto monitor = ImmediateGui::AddDrawer([] {
        Gui::Box(GuiRect{10, 10, 230, 70});
        GuiLayout::BeginArea(GuiRect{18, 15, 214, 60});
        GuiLayout::BeginVertical();
        // Two line breaks make three lines, so this label is 3 * kLineHeight tall and "next"
        // starts at y = 15 + 3 * kLineHeight. Both take the area's width of 214.
        GuiLayout::Label("fps : 0.00\nheap : 1/2kb (50.0%)\ntotal: 3/4kb (75.0%)");
        GuiLayout::Label("next");
        GuiLayout::EndVertical();
        GuiLayout::EndArea();
    });
    auto other = ImmediateGui::AddDrawer([] { Gui::Label(GuiRect{0, 0, 50, 15}, "over it"); });

    const auto& frame = ImmediateGui::RecordFrame();
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(frame[0].kind, GuiItem::Kind::Box);
    EXPECT_EQ(frame[0].rect, (GuiRect{10, 10, 230, 70}));
    EXPECT_EQ(frame[1].kind, GuiItem::Kind::Label);
    EXPECT_EQ(frame[1].rect, (GuiRect{18, 15, 214, 3 * ImmediateGui::kLineHeight}));
    EXPECT_EQ(frame[2].rect, (GuiRect{18, 15 + 3 * ImmediateGui::kLineHeight, 214, ImmediateGui::kLineHeight}));
    EXPECT_EQ(frame[3].text, "over it");

    // Disposing the handle removes that drawer's three items, leaving the one label of the other.
    monitor.Dispose();
    EXPECT_EQ(ImmediateGui::RecordFrame().size(), 1u);
}

TEST(ImmediateGui, CallsOutsideARecordingAndUnbalancedAreasAreRefused) {
    TestSupport::LogCapture log;
    EXPECT_THROW(Gui::Box(GuiRect{}), Engine::InvalidOperationException);
    auto careless = ImmediateGui::AddDrawer([] { GuiLayout::BeginArea(GuiRect{0, 0, 10, 10}); });
    auto throwing = ImmediateGui::AddDrawer([] { GuiLayout::EndVertical(); });
    auto fine = ImmediateGui::AddDrawer([] { GuiLayout::Label("still drawn"); });
    const auto& frame = ImmediateGui::RecordFrame();
    // BeginArea adds no item and the stray EndVertical throws inside its drawer, where it is
    // logged, so the third drawer still runs.
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].rect.y, 0.0f); // the careless drawer's area did not leak into the next
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "left 1 area(s) or group(s) open"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "EndVertical without an open group"));
}

} // namespace
