/*
 * Picks one value for a size property from the live layout elements on a rectangle's object. The
 * three public functions choose the width or height getter by axis and pass it to
 * GetLayoutProperty as a member pointer, with 0 as the fallback.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>

namespace Engine::LayoutUtility {

namespace {

float GetLayoutProperty(const RectTransform& rect, float (ILayoutElement::*property)(), float defaultValue) {
    float best = defaultValue;
    int bestPriority = INT_MIN;
    for (const Handle<ILayoutElement>& element : rect.GetComponents<ILayoutElement>()) {
        const auto* component = dynamic_cast<const Component*>(element.Get());
        if (component == nullptr || !component->isActiveAndEnabled()) {
            continue;
        }
        const float value = (element.Get()->*property)();
        // A negative value is passed over whatever its priority, so an element of lower priority
        // can decide.
        if (value < 0.0f) {
            continue;
        }
        const int priority = element->layoutPriority();
        // The higher priority wins even with a smaller value: 100 at priority 0 loses to 40 at
        // priority 1, while 40 and 60 at the same priority give 60.
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (priority == bestPriority && value > best) {
            best = value;
        }
    }
    return best;
}

} // namespace

float GetMinSize(const RectTransform& rect, int axis) {
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0.0f);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred =
        GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0.0f);
    return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0.0f);
}

} // namespace Engine::LayoutUtility
