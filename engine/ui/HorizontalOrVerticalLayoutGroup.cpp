/*
 * Measures and places children that run in a single row or column, with the same code serving both
 * axes of both directions. CalcAlongAxis adds the children's sizes up along the run, or takes the
 * largest across it, and stores the totals. SetChildrenAlongAxis reads those totals back along the
 * run, so it has to follow CalcAlongAxis for the same axis. Both ask GetChildSizes with the same
 * flags, which keeps the shares handed out in step with the totals.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine {

namespace {

float SizeOn(const RectTransform& rect, int axis) { return axis == 0 ? rect.rect().width : rect.rect().height; }

} // namespace

// A child whose size the group does not control reports its current size as both minimum and
// preferred, so its slot does not shrink below it; force expand may still widen the slot, and the
// child is then aligned inside it.
HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child,
                                                                                           int axis, bool controlSize,
                                                                                           bool forceExpand) const {
    ChildSizes sizes{};
    if (controlSize) {
        sizes.min = LayoutUtility::GetMinSize(child, axis);
        sizes.preferred = LayoutUtility::GetPreferredSize(child, axis);
        sizes.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        sizes.min = SizeOn(child, axis);
        sizes.preferred = sizes.min;
        sizes.flexible = 0.0f;
    }
    if (forceExpand) {
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    }
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding = static_cast<float>(axis == 0 ? this->padding().horizontal() : this->padding().vertical());
    const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    // True when this axis is not the one the children run along: axis 1 for a row, axis 0 for a
    // column.
    const bool across = isVertical != (axis == 1);
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    for (const Handle<RectTransform>& child : rectChildren()) {
        const ChildSizes sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
        if (across) {
            totalMin = std::max(sizes.min + padding, totalMin);
            totalPreferred = std::max(sizes.preferred + padding, totalPreferred);
            totalFlexible = std::max(sizes.flexible, totalFlexible);
        } else {
            totalMin += sizes.min + m_spacing;
            totalPreferred += sizes.preferred + m_spacing;
            totalFlexible += sizes.flexible;
        }
    }
    // The loop added a spacing after the last child as well: three children of 50 with spacing 10
    // come to 180 before this and 170 after.
    if (!across && !rectChildren().empty()) {
        totalMin -= m_spacing;
        totalPreferred -= m_spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = SizeOn(Rect(), axis);
    const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool across = isVertical != (axis == 1);
    const float padding = static_cast<float>(axis == 0 ? this->padding().horizontal() : this->padding().vertical());
    if (across) {
        const float inner = size - padding;
        for (const Handle<RectTransform>& child : rectChildren()) {
            const ChildSizes sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
            const float upper = sizes.flexible > 0.0f ? size : sizes.preferred;
            // With 80 of room, a minimum of 20 and a preferred 50, an inflexible child gets 50 and
            // a flexible one 80. The inner max keeps the clamp's bounds in order when the
            // preferred size is below the minimum.
            const float required = std::clamp(inner, sizes.min, std::max(sizes.min, upper));
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                SetChildAlongAxis(*child, axis, start + (required - SizeOn(*child, axis)) * alignment);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? this->padding().left : this->padding().top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        if (GetTotalFlexibleSize(axis) == 0.0f) {
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padding);
        } else {
            // A surplus of 100 over a flexible total of 4 gives 25 per unit, so children of
            // flexible 1 and 3 grow by 25 and 75.
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minToPreferred = 0.0f;
    // How far children go from minimum to preferred: totals of 100 and 200 in a size of 150 give
    // 0.5. The test avoids dividing by zero; below the minimum the clamp gives 0 and the children
    // run past the end.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minToPreferred = std::clamp(
            (size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)), 0.0f, 1.0f);
    }
    for (const Handle<RectTransform>& child : rectChildren()) {
        const ChildSizes sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
        float childSize = sizes.min + (sizes.preferred - sizes.min) * minToPreferred;
        childSize += sizes.flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            // Only the position changes: a child of 40 in a slot of 100 with alignment 0.5 moves
            // 30 into it.
            SetChildAlongAxis(*child, axis, pos + (childSize - SizeOn(*child, axis)) * alignment);
        }
        pos += childSize + m_spacing;
    }
}

} // namespace Engine
