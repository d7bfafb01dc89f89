#pragma once
// Particles where a finger comes down: one particle system, moved to each new
// touch (in the world, through the main camera) and played. Several touches
// beginning in one frame move the same system; it ends at the last of them.
//
// A singleton of the scene that holds it. When it wakes it takes the particle
// system under itself, keeping its world position.
//
// Main thread only.

#include "src/App/Singleton/SingletonBehaviour.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Handle.h"

#include <string_view>

namespace Quarn::Common::Effect {

class TapEffectManager : public SingletonBehaviour<TapEffectManager> {
public:
    static constexpr std::string_view ClassName = "Common.Effect.TapEffectManager";

    // Set in the scene.
    Engine::Handle<Engine::ParticleSystem> _TapEffect;

    void StartTapEffect(float x, float y);

protected:
    void Awake() override;
    void Update() override;
};

} // namespace Quarn::Common::Effect
