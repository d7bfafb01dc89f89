/*
 * Sums the children's widths, the horizontal padding and the gaps, then writes the total as the
 * object's own width. Runs only when called, so it has to be called again after children or their
 * sizes change.
 */
#include "src/Common/UI/AdjustContentSizeFitter.h"

#include "src/Data/ZR/RectTransformExtensions.h"

#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Common::UI {

void AdjustContentSizeFitter::HorizontalFit_PreferredSize() {
    const auto layoutGroup = gameObject()->GetComponent<Engine::LayoutGroup>();
    if (!layoutGroup) {
        return;
    }
    const auto self = transform();
    const std::size_t count = self->childCount();
    float width = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const auto child = self->GetChild(i);
        // Checked before anything is written, so a throw leaves the object's width as it was.
        auto* rect = dynamic_cast<Engine::RectTransform*>(child.Get());
        if (!rect) {
            throw Engine::NullReferenceException("AdjustContentSizeFitter: the child '" + child->name() +
                                                 "' is not an interface rectangle");
        }
        width += rect->sizeDelta().x;
    }
    width += static_cast<float>(layoutGroup->padding().left + layoutGroup->padding().right);
    // Gaps lie only between children, and the test also keeps count - 1 from wrapping round at 0.
    // Three children of 100 with padding 10 + 10 and spacing 5 give 300 + 20 + 10 = 330.
    if (count > 1) {
        width += GetSpacing(layoutGroup).x * static_cast<float>(count - 1);
    }
    if (const auto own = gameObject()->GetComponent<Engine::RectTransform>()) {
        ZR::RectTransformExtensions::SetSizeDeltaWidth(*own, width);
    }
}

Engine::Vector2 AdjustContentSizeFitter::GetSpacing(const Engine::Handle<Engine::LayoutGroup>& layoutGroup) {
    // A null pointer fails every dynamic_cast below and so ends at zero spacing.
    Engine::LayoutGroup* group = layoutGroup.Get();
    if (auto* grid = dynamic_cast<Engine::GridLayoutGroup*>(group)) {
        return grid->spacing();
    }
    if (auto* horizontal = dynamic_cast<Engine::HorizontalLayoutGroup*>(group)) {
        return {horizontal->spacing(), 0.0f};
    }
    if (auto* vertical = dynamic_cast<Engine::VerticalLayoutGroup*>(group)) {
        return {0.0f, vertical->spacing()};
    }
    return {0.0f, 0.0f};
}

} // namespace Common::UI
