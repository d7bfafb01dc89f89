/*
 * Resizes an object's rectangle to its minimum or preferred layout size, one axis at a time. Being
 * registered with the layout rebuilder lasts from enable to disable.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void ContentSizeFitter::OnEnable() { LayoutRebuilder::Register(*this); }
void ContentSizeFitter::OnDisable() { LayoutRebuilder::Unregister(*this); }

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? m_horizontalFit : m_verticalFit;
    auto rect = HandleCast<RectTransform>(transform());
    // An unconstrained axis, or an object with a plain transform, is left untouched.
    if (mode == FitMode::Unconstrained || !rect) {
        return;
    }
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    // Axis 0 is horizontal; any other value is taken as vertical.
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

} // namespace Engine
