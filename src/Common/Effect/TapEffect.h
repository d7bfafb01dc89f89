#pragma once
// The particle system of a one-shot tap, on the same object: StartEffect
// activates the object, moves the system to world (x, y) at z 0 and plays it.

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Quarn::Common::Effect {

class TapEffect : public Engine::Component {
public:
    void StartEffect(float x, float y);
    bool IsPlaying() const;

protected:
    void Awake() override;

private:
    Engine::Handle<Engine::ParticleSystem> _Effect;
};

} // namespace Quarn::Common::Effect
