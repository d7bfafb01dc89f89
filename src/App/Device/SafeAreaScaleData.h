#pragma once
// The safe-area scale rates for layout components: the safe-area component
// creates the store when it starts and sets the rates; the background canvas
// reads them once, and scales its frame only when they were set.
//
// Process-wide (reset between tests), main thread only.

#include "engine/core/Vector.h"

#include <memory>

class SafeAreaScaleData {
public:
    // The store, or null before CreateInstance.
    static SafeAreaScaleData* Instance();
    // A new store, which becomes the instance.
    static SafeAreaScaleData& CreateInstance();

    void SetScaleRate(Engine::Vector2 iCanvasSize, Engine::Vector2 iPanelSize, Engine::Vector2 iCanvasScaleRate,
                      Engine::Vector2 iPanelScaleRate);
    bool IsChangedScale() const { return _isChangedScale; }
    Engine::Vector2 GetCanvasScaleRate() const { return _canvasScaleRate; }
    Engine::Vector2 GetPanelScaleRate() const { return _panelScaleRate; }
    // The panel rate's x when panel x × canvas x < panel y × canvas y, else its y.
    float GetPanelScaleRateMin() const;

    // A normalised viewport: with m = GetPanelScaleRateMin() and w = panel size x
    // × m / canvas size x, the rectangle x = (1 − w) × 0.5, y = 1 − m, width w,
    // height m.
    struct ViewportRect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    ViewportRect GetCameraSize() const;

private:
    bool _isChangedScale = false;
    Engine::Vector2 _canvasSize{};
    Engine::Vector2 _panelSize{};
    Engine::Vector2 _canvasScaleRate{};
    Engine::Vector2 _panelScaleRate{};
};
