#pragma once
// Base of the components that place the children of their rectangle: the
// horizontal, vertical and grid layout groups. The children laid out are the
// active child objects with a rectangle, in sibling order, except those whose
// LayoutElement ignores layout. A group places a child by anchoring it to the
// group's upper-left corner along each axis it sets (see SetChildAlongAxis).
//
// A group is itself a layout element: it asks for the sizes its children
// need with its padding and spacing. The layout pass (LayoutRebuilder.h) runs
// it once a frame while it is enabled on an active object. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextGenerator.h"

#include <vector>

namespace Engine {

class RectTransform;

// Space kept free inside a rectangle's edges, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const noexcept { return left + right; }
    int vertical() const noexcept { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    const RectOffset& padding() const noexcept { return m_padding; }
    void SetPadding(RectOffset value) noexcept { m_padding = value; }
    // Where the children sit when they take less room than there is; upper
    // left by default.
    TextAnchor childAlignment() const noexcept { return m_childAlignment; }
    void SetChildAlignment(TextAnchor value) noexcept { m_childAlignment = value; }

    // ILayoutElement: the base gathers the children; derived groups then
    // compute their sizes along the axis.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override {}
    float minWidth() override { return m_totalMin[0]; }
    float preferredWidth() override { return m_totalPreferred[0]; }
    float flexibleWidth() override { return m_totalFlexible[0]; }
    float minHeight() override { return m_totalMin[1]; }
    float preferredHeight() override { return m_totalPreferred[1]; }
    float flexibleHeight() override { return m_totalFlexible[1]; }
    int layoutPriority() override { return 0; }

    // The children laid out at the last gathering.
    const std::vector<Handle<RectTransform>>& rectChildren() const noexcept { return m_rectChildren; }

protected:
    LayoutGroup() = default;
    void OnEnable() override;
    void OnDisable() override;

    RectTransform& Rect();
    float GetTotalMinSize(int axis) const { return m_totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return m_totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return m_totalFlexible[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // The fraction (0, 0.5 or 1) of free room before the children on an axis.
    float GetAlignmentOnAxis(int axis) const;
    // Where content of `requiredSpaceWithoutPadding` starts along an axis,
    // from the left or top edge, after the padding and the alignment's share
    // of the room left.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding);
    // Anchors the child to the left (axis 0) or top (axis 1) edge, `pos` in
    // from it, `size` long (or its own size along the axis).
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

private:
    RectOffset m_padding{};
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    std::vector<Handle<RectTransform>> m_rectChildren;
    float m_totalMin[2] = {0.0f, 0.0f};
    float m_totalPreferred[2] = {0.0f, 0.0f};
    float m_totalFlexible[2] = {0.0f, 0.0f};
};

} // namespace Engine
