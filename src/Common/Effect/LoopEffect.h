#pragma once
// The particle system of a loop effect (a touch trail): plays as soon as it
// wakes; StartEffect moves it and plays it, MoveLoopEffect moves it,
// EndLoopEffect stops it. Positions are world x and y, at z 0.

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Quarn::Common::Effect {

class LoopEffect : public Engine::Component {
public:
    void StartEffect(float x, float y);
    void MoveLoopEffect(float x, float y);
    void EndLoopEffect();
    bool IsPlaying() const;

protected:
    void Awake() override;

private:
    Engine::Handle<Engine::ParticleSystem> _Effect;
};

} // namespace Quarn::Common::Effect
