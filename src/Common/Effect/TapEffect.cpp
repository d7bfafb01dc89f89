/*
 * Replays one particle system at each requested point, using the handle that Awake looked up.
 */
#include "src/Common/Effect/TapEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Quarn::Common::Effect {

void TapEffect::Awake() { _Effect = GetComponent<Engine::ParticleSystem>(); }

void TapEffect::StartEffect(float x, float y) {
    gameObject()->SetActive(true);
    if (_Effect) {
        _Effect->transform()->SetPosition({x, y, 0.0f});
        _Effect->Play();
    }
}

// Asks the particle system, not the active flag that StartEffect sets.
bool TapEffect::IsPlaying() const { return _Effect && _Effect->isPlaying(); }

} // namespace Quarn::Common::Effect
