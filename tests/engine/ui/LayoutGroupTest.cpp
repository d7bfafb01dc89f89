/*
 * Lays out small groups of rectangles and compares the children's places and sizes with worked
 * figures. Each test makes a group, sets it up, adds children and forces a rebuild, and only then
 * reads the boxes, measured from the group's upper-left corner with y running down. Rows and
 * columns share one table that is run along either axis; grids have a table of their own, giving
 * each child's column and row.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/TextFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::GridLayoutGroup;
using Engine::Handle;
using Engine::HorizontalLayoutGroup;
using Engine::LayoutElement;
using Engine::RectTransform;
using Engine::TextAnchor;
using Engine::VerticalLayoutGroup;

class LayoutGroupTest : public QuarnTest::TextLayoutFixture {
protected:
    // Sizes along the axis under test. The first two are lengths; flexible is a weight for sharing
    // the room beyond the preferred sizes.
    struct Child {
        float min;
        float preferred;
        float flexible;
    };

    // Children whose layout sizes are `sizes` along `axis` (and 20 min,
    // 40 preferred across it), each 10 × 10 of its own.
    std::vector<Handle<RectTransform>> AddChildren(const Handle<RectTransform>& parent, const std::vector<Child>& sizes,
                                                   int axis) {
        std::vector<Handle<RectTransform>> children;
        for (const Child& size : sizes) {
            // No layout size asked for in these tests is 10, so a child still 10 wide or high was
            // left alone by the group.
            auto child = MakeRect("Child", {10.0f, 10.0f}, parent);
            auto element = child->gameObject()->AddComponent<LayoutElement>();
            // Axis 0 is x and 1 is y. No flexible size is set across the axis, so a child that
            // fills the group that way does so through forced expansion.
            if (axis == 0) {
                element->SetMinWidth(size.min);
                element->SetPreferredWidth(size.preferred);
                element->SetFlexibleWidth(size.flexible);
                element->SetMinHeight(20.0f);
                element->SetPreferredHeight(40.0f);
            } else {
                element->SetMinHeight(size.min);
                element->SetPreferredHeight(size.preferred);
                element->SetFlexibleHeight(size.flexible);
                element->SetMinWidth(20.0f);
                element->SetPreferredWidth(40.0f);
            }
            // Children are placed in the order they were made, so index i here matches index i in
            // the tables.
            children.push_back(child);
        }
        return children;
    }
};

// One row or column to lay out. Starts and sizes run along it with one entry per child, and the
// starts include the padding.
struct RowCase {
    const char* name;
    float length; // the group's size along the row
    bool forceExpand;
    bool controlSize;
    TextAnchor alignment;
    std::vector<float> starts;
    std::vector<float> sizes;
};

// Padding 10 before, 20 after, 5 across; spacing 4; children (min, preferred,
// flexible) = (30, 50, 0) and (60, 100, 0), or (30, 50, 1) with the last
// flexible.
TEST_F(LayoutGroupTest, RowsAndColumnsSizeAndPlaceTheirChildren) {
    // At 300 long, 30 of padding leaves 270, and the content takes 50 + 4 + 100 = 154, so 116 is
    // spare. Centring puts 58 of it in front (10 + 58 = 68), lower right all of it (126), and
    // forced expansion gives each child 58 more. At 154, halfway between the minimum of 124 and
    // the preferred 184, each child is halfway between its own two sizes: 40 and 80. At 50 the
    // children keep their minimum and run past the end.
    const RowCase cases[] = {
        {"preferred sizes, upper left", 300.0f, false, true, TextAnchor::UpperLeft, {10.0f, 64.0f}, {50.0f, 100.0f}},
        {"preferred sizes, centred", 300.0f, false, true, TextAnchor::MiddleCenter, {68.0f, 122.0f}, {50.0f, 100.0f}},
        {"preferred sizes, lower right",
         300.0f,
         false,
         true,
         TextAnchor::LowerRight,
         {126.0f, 180.0f},
         {50.0f, 100.0f}},
        {"forced expansion shares the room",
         300.0f,
         true,
         true,
         TextAnchor::UpperLeft,
         {10.0f, 122.0f},
         {108.0f, 158.0f}},
        {"between min and preferred", 154.0f, false, true, TextAnchor::UpperLeft, {10.0f, 54.0f}, {40.0f, 80.0f}},
        {"below the minimum", 50.0f, false, true, TextAnchor::UpperLeft, {10.0f, 44.0f}, {30.0f, 60.0f}},
        {"sizes not controlled", 300.0f, false, false, TextAnchor::UpperLeft, {10.0f, 24.0f}, {10.0f, 10.0f}},
    };
    for (int vertical = 0; vertical < 2; ++vertical) {
        for (const RowCase& c : cases) {
            const int axis = vertical;
            auto group =
                MakeRect("Group", axis == 0 ? Engine::Vector2{c.length, 100.0f} : Engine::Vector2{100.0f, c.length});
            // The common base lets one set of calls below serve both kinds. The object owns the
            // component, so this pointer is good only until DestroyImmediate at the end of the
            // pass.
            Engine::HorizontalOrVerticalLayoutGroup* layout = nullptr;
            if (axis == 0) {
                layout = group->gameObject()->AddComponent<HorizontalLayoutGroup>().Get();
                // The order is left, right, top, bottom. The unequal 10 and 20 lie along the axis
                // in both branches, so mixing up the two ends would shift the aligned cases.
                layout->SetPadding({10, 20, 5, 5});
            } else {
                layout = group->gameObject()->AddComponent<VerticalLayoutGroup>().Get();
                layout->SetPadding({5, 5, 10, 20});
            }
            layout->SetSpacing(4.0f);
            layout->SetChildForceExpandWidth(c.forceExpand);
            layout->SetChildForceExpandHeight(c.forceExpand);
            layout->SetChildControlWidth(c.controlSize);
            layout->SetChildControlHeight(c.controlSize);
            layout->SetChildAlignment(c.alignment);
            auto children = AddChildren(group, {{30.0f, 50.0f, 0.0f}, {60.0f, 100.0f, 0.0f}}, axis);
            // Comes after all settings and children, as the boxes and the group's own sizes are
            // read straight after it.
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
            for (std::size_t i = 0; i < children.size(); ++i) {
                const Box box = InParent(*children[i]);
                EXPECT_FLOAT_EQ(axis == 0 ? box.x : box.y, c.starts[i]) << c.name << " axis " << axis << " child " << i;
                EXPECT_FLOAT_EQ(axis == 0 ? box.width : box.height, c.sizes[i])
                    << c.name << " axis " << axis << " child " << i;
                // Across the row: the preferred 40, or all 90 when expanding.
                const float across = !c.controlSize ? 10.0f : c.forceExpand ? 90.0f : 40.0f;
                // The group is 100 across, and 5 of padding on either side leaves the 90.
                EXPECT_FLOAT_EQ(axis == 0 ? box.height : box.width, across) << c.name << " axis " << axis;
            }
            // The group asks for its children's sizes with padding and spacing.
            EXPECT_FLOAT_EQ(axis == 0 ? layout->preferredWidth() : layout->preferredHeight(),
                            c.controlSize ? 184.0f : 54.0f)
                << c.name;
            // Controlled, the minimum is 30 + 60 + 4 + 30 of padding = 124 and the preferred size
            // 50 + 100 + 4 + 30 = 184. Otherwise the children count with their own 10 for both: 10
            // + 10 + 4 + 30 = 54.
            EXPECT_FLOAT_EQ(axis == 0 ? layout->minWidth() : layout->minHeight(), c.controlSize ? 124.0f : 54.0f)
                << c.name;
            // Removes the group before the next case makes its own; layout and children must not
            // be used after this.
            Engine::Object::DestroyImmediate(group->gameObject());
        }
    }
}

TEST_F(LayoutGroupTest, FlexibleChildrenTakeTheRoomLeftAndIgnoredOrInactiveChildrenNone) {
    auto group = MakeRect("Group", {300.0f, 100.0f});
    auto layout = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Forced expansion would give the third child a share too, although its weight is 0.
    layout->SetChildForceExpandWidth(false);
    auto children = AddChildren(group, {{0.0f, 50.0f, 1.0f}, {0.0f, 50.0f, 3.0f}, {0.0f, 50.0f, 0.0f}}, 0);
    // This child and the inactive one below ask for 50 and have weight 1, so counting either would
    // change the widths checked below.
    auto ignored = AddChildren(group, {{0.0f, 50.0f, 1.0f}}, 0)[0];
    ignored->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    auto inactive = AddChildren(group, {{0.0f, 50.0f, 1.0f}}, 0)[0];
    inactive->gameObject()->SetActive(false);
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
    // 150 left over, shared 1 : 3.
    EXPECT_FLOAT_EQ(InParent(*children[0]).width, 87.5f);
    EXPECT_FLOAT_EQ(InParent(*children[1]).width, 162.5f);
    EXPECT_FLOAT_EQ(InParent(*children[2]).x, 250.0f);
    EXPECT_EQ(layout->rectChildren().size(), 3u);
    EXPECT_FLOAT_EQ(InParent(*ignored).width, 10.0f);
}

// One grid to lay out. Cells are counted from the upper left whatever corner the filling starts
// from, and offsetX is the room that alignment leaves to the left of them.
struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis startAxis;
    TextAnchor alignment;
    // Cell (column, row) of each of the five children.
    std::vector<std::pair<int, int>> cells;
    float offsetX;
    float preferredHeight;
};

// Five cells of 100 × 50, spacing 10 × 5, in a 340-wide group (three columns
// fit when flexible), padding 0.
TEST_F(LayoutGroupTest, GridPlacesCellsByCornerAxisAndConstraint) {
    using C = GridLayoutGroup::Constraint;
    using K = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    // Three columns need 320 of the 340, and a fourth would need 430. Two columns are 210 wide, so
    // centring leaves (340 - 210) / 2 = 65 on the left. Two rows are 105 high and three are 160.
    // From the lower right, filling goes leftwards and then up, so the empty cell is (0, 0) rather
    // than the last one.
    const GridCase cases[] = {
        {"flexible rows",
         C::Flexible,
         K::UpperLeft,
         A::Horizontal,
         TextAnchor::UpperLeft,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}},
         0.0f,
         105.0f},
        {"two columns",
         C::FixedColumnCount,
         K::UpperLeft,
         A::Horizontal,
         TextAnchor::UpperLeft,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}},
         0.0f,
         160.0f},
        {"two columns centred",
         C::FixedColumnCount,
         K::UpperLeft,
         A::Horizontal,
         TextAnchor::UpperCenter,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}},
         65.0f,
         160.0f},
        {"two rows, columns first",
         C::FixedRowCount,
         K::UpperLeft,
         A::Vertical,
         TextAnchor::UpperLeft,
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}},
         0.0f,
         105.0f},
        {"from the lower right",
         C::FixedColumnCount,
         K::LowerRight,
         A::Horizontal,
         TextAnchor::UpperLeft,
         {{1, 2}, {0, 2}, {1, 1}, {0, 1}, {1, 0}},
         0.0f,
         160.0f},
    };
    for (const GridCase& c : cases) {
        auto group = MakeRect("Grid", {340.0f, 400.0f});
        auto grid = group->gameObject()->AddComponent<GridLayoutGroup>();
        grid->SetCellSize({100.0f, 50.0f});
        grid->SetSpacing({10.0f, 5.0f});
        // No count is set, so the fixed cases rely on the grid's default of two columns or rows.
        grid->SetConstraint(c.constraint);
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.startAxis);
        grid->SetChildAlignment(c.alignment);
        std::vector<Handle<RectTransform>> children;
        for (int i = 0; i < 5; ++i) {
            // The cells have no LayoutElement: the grid gives each its cell size in place of the
            // 10 × 10.
            children.push_back(MakeRect("Cell", {10.0f, 10.0f}, group));
        }
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Box box = InParent(*children[i]);
            // One step is a cell and its spacing: 100 + 10 across, 50 + 5 down.
            EXPECT_FLOAT_EQ(box.x, c.offsetX + 110.0f * static_cast<float>(c.cells[i].first)) << c.name << " " << i;
            EXPECT_FLOAT_EQ(box.y, 55.0f * static_cast<float>(c.cells[i].second)) << c.name << " " << i;
            EXPECT_FLOAT_EQ(box.width, 100.0f) << c.name;
            EXPECT_FLOAT_EQ(box.height, 50.0f) << c.name;
        }
        EXPECT_FLOAT_EQ(grid->preferredHeight(), c.preferredHeight) << c.name;
        Engine::Object::DestroyImmediate(group->gameObject());
    }
}

} // namespace
