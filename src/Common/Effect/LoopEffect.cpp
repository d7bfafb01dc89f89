/*
 * Drives the particle system found on its own object: Awake looks it up once, and the other
 * methods do nothing when there was none.
 */
#include "src/Common/Effect/LoopEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Quarn::Common::Effect {

void LoopEffect::Awake() {
    _Effect = GetComponent<Engine::ParticleSystem>();
    if (_Effect) {
        _Effect->Play();
    }
}

void LoopEffect::StartEffect(float x, float y) {
    if (_Effect) {
        _Effect->transform()->SetPosition({x, y, 0.0f});
        _Effect->Play();
    }
}

void LoopEffect::MoveLoopEffect(float x, float y) {
    if (_Effect) {
        _Effect->transform()->SetPosition({x, y, 0.0f});
    }
}

// Goes through the system's Stop, whereas TapLoopEffectManager ends a trail by switching off
// emission and leaves the system playing.
void LoopEffect::EndLoopEffect() {
    if (_Effect) {
        _Effect->Stop();
    }
}

bool LoopEffect::IsPlaying() const { return _Effect && _Effect->isPlaying(); }

} // namespace Quarn::Common::Effect
