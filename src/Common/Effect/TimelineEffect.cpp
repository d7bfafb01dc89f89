/*
 * Forwards effect control to a timeline director, doing nothing when the handle is null.
 */
#include "src/Common/Effect/TimelineEffect.h"

namespace Quarn::Common::Effect {

void TimelineEffect::Play() {
    if (_playableDirector) {
        _playableDirector->Play();
    }
}

void TimelineEffect::Stop() {
    if (_playableDirector) {
        _playableDirector->Stop();
    }
}

void TimelineEffect::Pause() {
    if (_playableDirector) {
        _playableDirector->Pause();
    }
}

bool TimelineEffect::IsPlaying() const {
    // Any state but Playing reads as finished, so EffectSystem's sweep also ends a listed timeline
    // that was paused.
    return _playableDirector && _playableDirector->state() == Engine::PlayState::Playing;
}

} // namespace Quarn::Common::Effect
