/*
 * Turns a fraction into the local x position of the fill rectangle.
 */
#include "src/Common/View/Gauge.h"

#include "src/App/Utility/FloatExtension.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Quarn::Presentation::Common::View {

void Gauge::SetGaugeRange(float iNormalized) {
    // Tested before the clamp, because comparisons with NaN are false and the clamp would let it
    // through.
    float v = ZR::FloatExtension::IsFinite(iNormalized) ? iNormalized : 0.0f;
    v = std::clamp(v, 0.0f, 1.0f);
    Engine::RectTransform* fill = gaugeRange.Get();
    if (!fill) {
        return;
    }
    const Engine::Vector3 position = fill->localPosition();
    // For 0.25 and a width of 200, x is -150.
    fill->SetLocalPosition(Engine::Vector3{-(1.0f - v) * fill->sizeDelta().x, position.y, position.z});
}

} // namespace Quarn::Presentation::Common::View
