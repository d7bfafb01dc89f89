/*
 * Gives layout groups their common groundwork: it registers them for rebuilding while enabled,
 * gathers the children to arrange, and turns offsets from the left or top edge into anchored
 * positions. Axis 0 is horizontal, any other vertical. CalculateLayoutInputHorizontal must run
 * before the child list is used, as it alone refills it here.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void LayoutGroup::OnEnable() { LayoutRebuilder::Register(*this); }
void LayoutGroup::OnDisable() { LayoutRebuilder::Unregister(*this); }

// Adds a RectTransform when the object's transform is not one yet, so even a size query can change
// the object.
RectTransform& LayoutGroup::Rect() {
    auto rect = HandleCast<RectTransform>(transform());
    if (!rect) {
        rect = gameObject()->AddComponent<RectTransform>();
    }
    return *rect;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    m_rectChildren.clear();
    const Transform& self = Rect();
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        auto child = HandleCast<RectTransform>(self.GetChild(i));
        if (!child || !child->gameObject()->ActiveInHierarchy()) {
            continue;
        }
        bool ignored = false;
        for (const Handle<LayoutElement>& element : child->GetComponents<LayoutElement>()) {
            // One enabled element that asks to be ignored is enough; a disabled one has no say.
            ignored = ignored || (element->isActiveAndEnabled() && element->ignoreLayout());
        }
        if (!ignored) {
            m_rectChildren.push_back(child);
        }
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    m_totalMin[axis] = totalMin;
    m_totalPreferred[axis] = totalPreferred;
    m_totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int anchor = static_cast<int>(m_childAlignment);
    // The value counts row by row in threes: 5 gives 5 % 3 = 2, so 1.0 (right), and 5 / 3 = 1, so
    // 0.5 (middle).
    return axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) {
    const float padding = static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    const float available = axis == 0 ? Rect().rect().width : Rect().rect().height;
    // With width 200, horizontal padding 20 (left 10) and content 100, 80 is left over; centred,
    // the start is 10 + 40 = 50. A negative surplus moves centred content back past the padding,
    // so it overflows on both sides.
    const float surplus = available - (requiredSpaceWithoutPadding + padding);
    return static_cast<float>(axis == 0 ? m_padding.left : m_padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vector2 anchorMin = child.anchorMin();
    Vector2 anchorMax = child.anchorMax();
    Vector2 sizeDelta = child.sizeDelta();
    Vector2 anchored = child.anchoredPosition();
    const Vector2 pivot = child.pivot();
    if (axis == 0) {
        anchorMin.x = anchorMax.x = 0.0f;
        sizeDelta.x = size;
        anchored.x = pos + size * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = 1.0f;
        sizeDelta.y = size;
        // Y grows upwards while pos counts down from the top: pos 10, size 40 and pivot 0.5 give
        // -10 - 20 = -30.
        anchored.y = -pos - size * (1.0f - pivot.y);
    }
    child.SetAnchorMin(anchorMin);
    child.SetAnchorMax(anchorMax);
    child.SetSizeDelta(sizeDelta);
    child.SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    // Anchored to a point, the child's size along the axis is its size delta.
    const float size = axis == 0 ? child.rect().width : child.rect().height;
    SetChildAlongAxis(child, axis, pos, size);
}

} // namespace Engine
