/*
 * Holds one process-wide volume and pause flag for the mixer to read; reads that find no state
 * answer the defaults, full volume and not paused.
 */
#include "engine/audio/AudioListener.h"

#include "engine/base/ProcessState.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

struct ListenerState {
    float volume = 1.0f;
    bool paused = false;
};

ProcessGlobal<ListenerState> s_listener{"Engine::AudioListener"};

} // namespace

float AudioListener::volume() {
    const ListenerState* state = s_listener.TryGet();
    return state ? state->volume : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    // NaN is tested first because std::clamp would hand it back unchanged, and it would then
    // spread into every sample scaled by it.
    s_listener.Get().volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool AudioListener::pause() {
    const ListenerState* state = s_listener.TryGet();
    return state && state->paused;
}

void AudioListener::SetPause(bool paused) { s_listener.Get().paused = paused; }

} // namespace Engine
