/*
 * Runs one endless alpha tween on the canvas group and kills it when the component is destroyed.
 */
#include "src/Common/UI/BlinkAnimation.h"

namespace Common::UI {

void BlinkAnimation::Start() {
    if (!_canvasGroup) {
        return;
    }
    m_blink = Engine::Tweens::Fade(_canvasGroup, 0.0f, _blinkInterval)
                  .SetEase(_easeType)
                  .SetLoops(-1, Engine::LoopType::Yoyo);
}

// An endless tween would not finish by itself.
void BlinkAnimation::OnDestroy() { m_blink.Kill(); }

} // namespace Common::UI
