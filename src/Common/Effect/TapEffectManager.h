#pragma once
// Particles where a finger comes down: one particle system, moved to each new
// touch (in the world, through the main camera) and played. Several touches
// beginning in one frame move the same system; it ends at the last of them.
//
// A singleton of the scene that holds it (placed from TemplatePath). When it wakes it takes the particle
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
    static constexpr std::string_view TemplatePath = "Templates/Common/TapEffectManager";

    // The manager's template for the scenes that give tap feedback: a short
    // burst of warm sparks in world space, sized for cameras of one unit a
    // reference pixel.
    static void RegisterTemplate();
    // Over the scene's sprites.
    static constexpr int kSortingOrder = 100;

    // Set in the scene.
    Engine::Handle<Engine::ParticleSystem> _TapEffect;

    void StartTapEffect(float x, float y);

protected:
    void Awake() override;
    void Update() override;
};

} // namespace Quarn::Common::Effect
