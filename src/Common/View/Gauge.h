#pragma once
// A horizontal bar that shows a fraction by sliding its fill rectangle sideways
// under a mask: full at 1, slid out by its whole width at 0.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class RectTransform;
} // namespace Engine

namespace Quarn::Presentation::Common::View {

class Gauge : public Engine::Component {
public:
    // The fill's rectangle, set by the template.
    Engine::Handle<Engine::RectTransform> gaugeRange;

    // A value that is infinite or not a number counts as 0; others are clamped
    // to 0 .. 1. The fill moves to x = −(1 − v) × its width, keeping y and z.
    void SetGaugeRange(float iNormalized);
};

} // namespace Quarn::Presentation::Common::View
