#pragma once
// An effect that is a particle system. It counts as playing for as long as the
// particle system's own object is active (activeSelf), whether or not particles
// are still alive: the template decides its end by deactivating that object
// (a stop action), so a burst that has faded out stays listed until then.

#include "src/Common/Effect/AbstractEffectBehaviour.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Handle.h"

namespace Quarn::Common::Effect {

class ParticleSystemEffect : public AbstractEffectBehaviour {
public:
    // Set by the template.
    Engine::Handle<Engine::ParticleSystem> _particleSystem;

    void Play() override;
    void Stop() override;
    void Pause() override;
    bool IsPlaying() const override;
};

} // namespace Quarn::Common::Effect
