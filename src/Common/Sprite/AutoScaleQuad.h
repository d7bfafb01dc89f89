#pragma once
// Fits a background quad to the orthographic camera on the same object, once
// in the first frame after each enabling (it then disables itself).
//
// The view is h = 2 × orthographic size high and w = h × aspect wide. Box
// scales the quad to (m, m, 0) with m the larger of the two, Fit to (w, h, 0).
// The quad is placed one unit ahead of the camera (its forward direction).
// With scalableMask the mask texture of the quad's own material keeps its
// proportions, centred vertically: scale (1, h / w), offset
// (0, (1 − h / w) / 2).
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Transform;
} // namespace Engine

class AutoScaleQuad : public Engine::Component {
public:
    enum class ScaleType : int { Fit = 0, Box = 1 };

    static constexpr const char* kMaskTextureProperty = "_MaskTex";

    // Set in the template.
    Engine::Handle<Engine::Transform> targetQuad;
    ScaleType scaleType = ScaleType::Box;
    bool scalableMask = false;

protected:
    void Update() override;
};
