#pragma once
// A trail of particles behind each moving finger.
//
// One copy of the loop effect per touch index, made on the first touch that
// needs it (copies are kept for the manager's life). Each frame with a touch,
// for every touch index: Began moves the copy there (its emission is not
// switched on), Moved moves it and switches its emission on, Ended switches it
// off and moves it. Then, when the touch count differs from last frame's,
// every copy's emission goes off: a finger added or lifted cuts every trail
// until its finger moves again. A frame without touches changes nothing.
//
// The loop effect template is a particle system that plays by itself (it
// carries a LoopEffect); the manager only switches its emission.
//
// Main thread only.

#include "src/App/Singleton/SingletonBehaviour.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Templates.h"

#include <string_view>
#include <vector>

namespace Quarn::Common::Effect {

class TapLoopEffectManager : public SingletonBehaviour<TapLoopEffectManager> {
public:
    static constexpr std::string_view ClassName = "Common.Effect.TapLoopEffectManager";
    static constexpr std::string_view TemplatePath = "Templates/Common/TapLoopEffectManager";
    static constexpr std::string_view LoopEffectPath = "Templates/Common/TapLoopEffect";

    // The manager's template and that of its trail (a looping particle system
    // with its emission off, carrying a LoopEffect), for the scenes that give
    // touch trails; sized for cameras of one unit a reference pixel.
    static void RegisterTemplate();
    // Over the scene's sprites.
    static constexpr int kSortingOrder = 100;

    // Set in the scene.
    Engine::Template _LoopEffect;

    void StartLoopEffect(int index, float x, float y);
    void MoveLoopEffect(int index, float x, float y);
    void EndLoopEffect(int index, float x, float y);

    const std::vector<Engine::Handle<Engine::ParticleSystem>>& LoopEffects() const noexcept { return _LoopEffectList; }

protected:
    void Update() override;

private:
    // The copy for that index, or null.
    Engine::Handle<Engine::ParticleSystem> Copy(int index) const;

    std::vector<Engine::Handle<Engine::ParticleSystem>> _LoopEffectList;
    int _oldTapCount = 0;
};

} // namespace Quarn::Common::Effect
