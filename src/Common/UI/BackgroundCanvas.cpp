/*
 * Polls for the scale data each frame, applies it at most once, and then makes every later Update
 * return at once.
 */
#include "src/Common/UI/BackgroundCanvas.h"

#include "src/App/Device/SafeAreaScaleData.h"

namespace Common::UI {

void BackgroundCanvas::Update() {
    if (_isInitialize) {
        return;
    }
    const SafeAreaScaleData* data = SafeAreaScaleData::Instance();
    if (!data) {
        return;
    }
    if (data->IsChangedScale() && _frame) {
        const float s = data->GetPanelScaleRateMin();
        // z stays 1: a flat scale would make the frame's transform singular.
        _frame->SetLocalScale({s, s, 1.0f});
        const float h = _frame->sizeDelta().y;
        const Engine::Vector2 position = _frame->anchoredPosition();
        // With h = 1000 and s = 0.9 the frame rises by (1000 − 900) / 2 = 50.
        _frame->SetAnchoredPosition({position.x, position.y + (h - s * h) / 2.0f});
    }
    // Also set when the scale is unchanged or no frame is assigned.
    _isInitialize = true;
}

} // namespace Common::UI
