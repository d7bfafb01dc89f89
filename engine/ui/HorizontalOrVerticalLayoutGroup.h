#pragma once
// Base of the layout groups that put their children in one row or column,
// spacing apart, inside the padding.
//
// Along the row (column), each child gets its minimum size, then up to its
// preferred size as room allows, then a share of what is left in proportion
// to its flexible size; with no flexible child, the row is aligned by
// childAlignment. Across it, a child fills the room up to its preferred size
// (all of it when flexible), aligned the same way.
// With childControlWidth (Height) the group sets the children's sizes on that
// axis; without, a child keeps its size and only moves. childForceExpandWidth
// (Height) counts every child as at least flexible 1 on that axis. All four
// are true by default.

#include "engine/ui/LayoutGroup.h"

namespace Engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const noexcept { return m_spacing; }
    void SetSpacing(float value) noexcept { m_spacing = value; }
    bool childForceExpandWidth() const noexcept { return m_childForceExpandWidth; }
    void SetChildForceExpandWidth(bool value) noexcept { m_childForceExpandWidth = value; }
    bool childForceExpandHeight() const noexcept { return m_childForceExpandHeight; }
    void SetChildForceExpandHeight(bool value) noexcept { m_childForceExpandHeight = value; }
    bool childControlWidth() const noexcept { return m_childControlWidth; }
    void SetChildControlWidth(bool value) noexcept { m_childControlWidth = value; }
    bool childControlHeight() const noexcept { return m_childControlHeight; }
    void SetChildControlHeight(bool value) noexcept { m_childControlHeight = value; }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    // `isVertical`: the children run along axis 1 instead of axis 0.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    struct ChildSizes {
        float min;
        float preferred;
        float flexible;
    };
    ChildSizes GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand) const;

    float m_spacing = 0.0f;
    bool m_childForceExpandWidth = true;
    bool m_childForceExpandHeight = true;
    bool m_childControlWidth = true;
    bool m_childControlHeight = true;
};

} // namespace Engine
