/*
 * Keeps one shared record of canvas and panel sizes and rates, and derives a camera viewport from
 * it. SetScaleRate has to come before GetCameraSize, which divides by the canvas width.
 */
#include "src/App/Device/SafeAreaScaleData.h"

#include "engine/base/ProcessState.h"

namespace {

Engine::ProcessGlobal<std::unique_ptr<SafeAreaScaleData>> s_Instance{"SafeAreaScaleData"};

} // namespace

SafeAreaScaleData* SafeAreaScaleData::Instance() { return s_Instance.Get().get(); }

SafeAreaScaleData& SafeAreaScaleData::CreateInstance() {
    // Destroys an earlier store, so pointers taken from Instance() before this call become invalid
    // and the rates start unset again.
    s_Instance.Get() = std::make_unique<SafeAreaScaleData>();
    return *s_Instance.Get();
}

void SafeAreaScaleData::SetScaleRate(Engine::Vector2 iCanvasSize, Engine::Vector2 iPanelSize,
                                     Engine::Vector2 iCanvasScaleRate, Engine::Vector2 iPanelScaleRate) {
    _canvasSize = iCanvasSize;
    _panelSize = iPanelSize;
    _canvasScaleRate = iCanvasScaleRate;
    _panelScaleRate = iPanelScaleRate;
    _isChangedScale = true;
}

// The products choose the axis, but the plain panel rate is returned. With panel (0.9, 0.8) and
// canvas (1.0, 1.2), 0.9 is less than 0.96, so the result is 0.9.
float SafeAreaScaleData::GetPanelScaleRateMin() const {
    return _panelScaleRate.x * _canvasScaleRate.x < _panelScaleRate.y * _canvasScaleRate.y ? _panelScaleRate.x
                                                                                           : _panelScaleRate.y;
}

// With canvas and panel both 1000 wide and m = 0.9, the rectangle is x 0.05, y 0.1, width 0.9,
// height 0.9.
SafeAreaScaleData::ViewportRect SafeAreaScaleData::GetCameraSize() const {
    const float m = GetPanelScaleRateMin();
    const float w = _panelSize.x * m / _canvasSize.x;
    return ViewportRect{(1.0f - w) * 0.5f, 1.0f - m, w, m};
}
