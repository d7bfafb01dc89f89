#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Component.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/TextFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using Engine::Handle;
using Engine::LayoutElement;

// Runs a callback in Update or in LateUpdate.
class FrameProbe final : public Engine::Component {
public:
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

protected:
    void Update() override {
        if (onUpdate) {
            onUpdate();
        }
    }
    void LateUpdate() override {
        if (onLateUpdate) {
            onLateUpdate();
        }
    }
};

class LayoutRebuilderTest : public QuarnTest::TextLayoutFixture {
protected:
    // A row with one child of preferred width 50.
    void MakeRow() {
        m_row = MakeRect("Row", {300.0f, 40.0f});
        m_group = m_row->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
        m_group->SetChildForceExpandWidth(false);
        m_child = MakeRect("Child", {10.0f, 10.0f}, m_row);
        m_element = m_child->gameObject()->AddComponent<LayoutElement>();
        m_element->SetPreferredWidth(50.0f);
    }

    Handle<Engine::RectTransform> m_row;
    Handle<Engine::HorizontalLayoutGroup> m_group;
    Handle<Engine::RectTransform> m_child;
    Handle<LayoutElement> m_element;
};

TEST_F(LayoutRebuilderTest, OnePassAFrameAfterLateUpdate) {
    MakeRow();
    auto probe = m_row->gameObject()->AddComponent<FrameProbe>();
    std::vector<float> seenInUpdate;
    probe->onUpdate = [&] { seenInUpdate.push_back(m_child->rect().width); };
    probe->onLateUpdate = [&] { m_element->SetPreferredWidth(m_element->preferredWidth() + 10.0f); };
    Frame(); // Start; Update sees the size it was made with
    Frame();
    Frame();
    // Each frame's Update sees the layout of the frame before, which took in
    // that frame's LateUpdate change.
    ASSERT_EQ(seenInUpdate.size(), 3u);
    EXPECT_FLOAT_EQ(seenInUpdate[0], 10.0f);
    EXPECT_FLOAT_EQ(seenInUpdate[1], 60.0f);
    EXPECT_FLOAT_EQ(seenInUpdate[2], 70.0f);
    EXPECT_FLOAT_EQ(m_child->rect().width, 80.0f);
}

TEST_F(LayoutRebuilderTest, ForcedRebuildLaysOutAtOnceAndDisabledGroupsStayPut) {
    MakeRow();
    Frame();
    EXPECT_FLOAT_EQ(m_child->rect().width, 50.0f);
    m_element->SetPreferredWidth(120.0f);
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*m_row);
    EXPECT_FLOAT_EQ(m_child->rect().width, 120.0f);

    m_group->SetEnabled(false);
    m_element->SetPreferredWidth(30.0f);
    Frame();
    EXPECT_FLOAT_EQ(m_child->rect().width, 120.0f);
    m_group->SetEnabled(true);
    Frame();
    EXPECT_FLOAT_EQ(m_child->rect().width, 30.0f);
}

TEST_F(LayoutRebuilderTest, NestedGroupsAndFittersSettleInOnePass) {
    // A row under a fitter holding a label and an inner row of two 40-wide
    // children: the outer row is as wide as the label, the spacing and the
    // inner row's preferred width.
    auto outer = MakeRect("Outer", {10.0f, 30.0f});
    auto outerGroup = outer->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
    outerGroup->SetSpacing(5.0f);
    outer->gameObject()->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto label = MakeRect("Label", {10.0f, 10.0f}, outer)->gameObject()->AddComponent<Engine::Text>();
    label->SetText("Lv.12");
    label->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
    auto inner = MakeRect("Inner", {10.0f, 10.0f}, outer);
    inner->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
    for (int i = 0; i < 2; ++i) {
        MakeRect("Cell", {10.0f, 10.0f}, inner)->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(40.0f);
    }
    Frame();
    const float labelWidth = label->preferredWidth();
    EXPECT_FLOAT_EQ(outer->rect().width, labelWidth + 5.0f + 80.0f);
    EXPECT_FLOAT_EQ(inner->rect().width, 80.0f);
    EXPECT_FLOAT_EQ(InParent(*inner).x, labelWidth + 5.0f);

    // A longer text widens the row in the next pass.
    label->SetText("Lv.12345");
    Frame();
    EXPECT_FLOAT_EQ(outer->rect().width, label->preferredWidth() + 85.0f);
    EXPECT_GT(label->preferredWidth(), labelWidth);
}

} // namespace
