#pragma once
// An effect that is a timeline: playing while its director's state is Playing
// (a timeline without wrap stops by itself at its end).

#include "src/Common/Effect/AbstractEffectBehaviour.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/core/Handle.h"

namespace Quarn::Common::Effect {

class TimelineEffect : public AbstractEffectBehaviour {
public:
    // Set by the template.
    Engine::Handle<Engine::PlayableDirector> _playableDirector;

    void Play() override;
    void Stop() override;
    void Pause() override;
    bool IsPlaying() const override;
};

} // namespace Quarn::Common::Effect
