#pragma once
// Sets the scale factor of the canvas on its object. With ScaleWithScreenSize
// (the default) the factor is min(screen width / reference width, screen
// height / reference height), the reference being 1334 × 750 unless set: an
// interface laid out for the reference shrinks to fit the screen whole.
// ConstantPixelSize uses the fixed scaleFactor. The factor is taken anew when
// the scaler is enabled, once a frame and on Canvas::ForceUpdateCanvases().
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <cstdint>

namespace Engine {

class Canvas;

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode uiScaleMode() const noexcept { return m_mode; }
    void SetUiScaleMode(ScaleMode value);
    Vector2 referenceResolution() const noexcept { return m_reference; }
    // Sides below 1 are taken as 1.
    void SetReferenceResolution(Vector2 value);
    // The factor of ConstantPixelSize; 1 by default.
    float scaleFactor() const noexcept { return m_scaleFactor; }
    void SetScaleFactor(float value);

    // The factor this scaler gives for the screen now.
    float ComputeScaleFactor() const;
    // Hands the factor to the canvas on its object.
    void UpdateScale();

protected:
    void OnEnable() override { UpdateScale(); }
    void Update() override { UpdateScale(); }

private:
    // The canvas on its object as found under the hierarchy generation kept
    // beside it (0: not found yet): while the generation stands, no
    // component was added or deleted, so the first canvas is still this one.
    Canvas* m_canvas = nullptr;
    std::uint64_t m_canvasGeneration = 0;
    ScaleMode m_mode = ScaleMode::ScaleWithScreenSize;
    Vector2 m_reference{1334.0f, 750.0f};
    float m_scaleFactor = 1.0f;
};

} // namespace Engine
