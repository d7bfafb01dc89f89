/*
 * Settings changes, enabling and the frame update all lead to UpdateScale, which computes the
 * factor and passes it to the canvas on the same object, provided that canvas is a root.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/detail/HierarchyGeneration.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

#include <algorithm>

namespace Engine {

void CanvasScaler::SetUiScaleMode(ScaleMode value) {
    m_mode = value;
    UpdateScale();
}

void CanvasScaler::SetReferenceResolution(Vector2 value) {
    m_reference = {std::max(value.x, 1.0f), std::max(value.y, 1.0f)};
    UpdateScale();
}

void CanvasScaler::SetScaleFactor(float value) {
    m_scaleFactor = value;
    UpdateScale();
}

float CanvasScaler::ComputeScaleFactor() const {
    if (m_mode == ScaleMode::ConstantPixelSize) {
        return m_scaleFactor;
    }
    // The tighter axis wins: a 2668 × 1125 screen over 1334 × 750 gives min(2, 1.5) = 1.5. The
    // setter's floor of 1 keeps the divisors from being zero.
    return std::min(static_cast<float>(Screen::width()) / m_reference.x,
                    static_cast<float>(Screen::height()) / m_reference.y);
}

void CanvasScaler::UpdateScale() {
    // A setting changed while disabled is kept and reaches the canvas through OnEnable.
    if (!isActiveAndEnabled()) {
        return;
    }
    // Looked up again only once the tree changed shape; nothing here runs
    // code that could delete it.
    if (const std::uint64_t generation = Detail::HierarchyGeneration(); generation != m_canvasGeneration) {
        m_canvas = GetComponent<Canvas>().Get();
        m_canvasGeneration = generation;
    }
    Canvas* const canvas = m_canvas;
    if (!canvas || !canvas->IsRootNow()) {
        return;
    }
    // A root canvas's factor is its own.
    const float factor = ComputeScaleFactor();
    // Skipping an equal factor spares the canvas a setter call every frame.
    if (canvas->m_scaleFactor != factor) {
        canvas->SetScaleFactor(factor);
    }
}

} // namespace Engine
