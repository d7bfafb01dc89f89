#pragma once
// The one interface of the visual effects: play, stop, pause, whether it is
// still playing, and a callback for its end.
//
// An effect played through EffectSystem is watched there and destroyed once it
// stops. One played elsewhere destroys itself through RoutineEndDestroy:
//
//     effect->Play();
//     effect->StartCoroutine(effect->RoutineEndDestroy());
//
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <functional>

namespace Quarn::Common::Effect {

class AbstractEffectBehaviour : public Engine::Component {
public:
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual bool IsPlaying() const = 0;

    // Replaces the end callback; an empty one clears it.
    void SetEndCallback(std::function<void()> callback) { m_endCallback = std::move(callback); }
    // Runs the end callback when one is set.
    void EndCallback();

    // Waits while the effect plays (checked once a frame, first at once), then
    // runs the end callback and destroys the effect's object.
    Engine::Routine RoutineEndDestroy();

protected:
    AbstractEffectBehaviour() = default;

    std::function<void()> m_endCallback;
};

} // namespace Quarn::Common::Effect
