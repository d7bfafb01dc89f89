/*
 * Polls the target's size setting and, when it has moved away from the one last applied, writes it
 * plus the offset to its own rectangle.
 */
#include "src/Common/UI/SizeFitter.h"

#include "engine/core/GameObject.h"

namespace Quarn::Common::UI {

namespace {

constexpr float kEqualSquaredDistance = 1e-10f;

} // namespace

void SizeFitter::Update() {
    if (!_target) {
        return;
    }
    const Engine::Vector2 size = _target->sizeDelta();
    // Measured from the size last applied, not last frame's, so tiny drifts add up until they
    // count.
    const Engine::Vector2 difference = size - _nowSize;
    if (difference.x * difference.x + difference.y * difference.y < kEqualSquaredDistance) {
        return;
    }
    _nowSize = size;
    if (!m_lookedUp) {
        m_rectTransform = gameObject()->GetComponent<Engine::RectTransform>();
        // Set even when nothing was found, so the lookup runs only once.
        m_lookedUp = true;
    }
    if (m_rectTransform) {
        m_rectTransform->SetSizeDelta(size + _offset);
    }
}

} // namespace Quarn::Common::UI
