/*
 * Forwards effect control to a particle system handle that may be null.
 */
#include "src/Common/Effect/ParticleSystemEffect.h"

#include "engine/core/GameObject.h"

namespace Quarn::Common::Effect {

void ParticleSystemEffect::Play() {
    if (_particleSystem) {
        _particleSystem->Play();
    }
}

void ParticleSystemEffect::Stop() {
    if (_particleSystem) {
        _particleSystem->Stop();
    }
}

void ParticleSystemEffect::Pause() {
    if (_particleSystem) {
        _particleSystem->Pause();
    }
}

bool ParticleSystemEffect::IsPlaying() const {
    // Stop and Pause leave the active flag alone here, so neither by itself makes this false.
    return _particleSystem && !_particleSystem->IsDestroying() && _particleSystem->gameObject()->ActiveSelf();
}

} // namespace Quarn::Common::Effect
