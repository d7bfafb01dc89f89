/*
 * Stores the list's parts and cell count in Initialize, then computes the content's height
 * position for an index from them.
 */
#include "src/Common/UI/AdjustmentScrollView.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <utility>

namespace Quarn::Common::UI {

void AdjustmentScrollView::Initialize(Engine::Handle<Engine::Transform> content,
                                      Engine::Handle<Engine::VerticalLayoutGroup> layoutGroup,
                                      Engine::Handle<Engine::RectTransform> cellRect, int cellLength) {
    Content = std::move(content);
    LayoutGroup = std::move(layoutGroup);
    CellRect = std::move(cellRect);
    CellLength = cellLength;
}

void AdjustmentScrollView::ToIndexPosition(int index) {
    if (!Content || !CellRect) return;
    // With 10 cells, index 3 gives 7 and index 9 or more gives 1. The inner max keeps the upper
    // bound from falling below 1, which std::clamp requires.
    const int a = std::clamp(CellLength - index, 1, std::max(1, CellLength + 1));
    float pad = 0.0f;
    if (LayoutGroup) pad = static_cast<float>(LayoutGroup->padding().top + LayoutGroup->padding().bottom);
    if (a == 1) pad *= 2.0f;
    const Engine::Vector3 position = Content->localPosition();
    // For a cell height of 100 and a padding sum of 20, index 3 gives 680 and index 9 gives 60.
    Content->SetLocalPosition({position.x, CellRect->sizeDelta().y * static_cast<float>(a) - pad, position.z});
}

} // namespace Quarn::Common::UI
