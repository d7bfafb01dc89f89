/*
 * Two coroutines that suspend before they look at their handle and test it after resuming, since
 * the object may be destroyed during the wait.
 */
#include "src/App/AudioSourceExtension.h"

#include "engine/audio/AudioSource.h"

#include <utility>

Engine::Routine AudioSourceExtension::IsFinish(Engine::Handle<Engine::AudioSource> self, FunctionType iCallBack) {
    while (true) {
        co_await Engine::WaitForFixedUpdate{};
        // A dead handle counts as finished, so the callback still runs then.
        if (!self || !self->isPlaying()) {
            if (iCallBack) iCallBack();
            co_return;
        }
    }
}

Engine::Routine AudioSourceExtension::PlayDelayedExtend(Engine::Handle<Engine::Component> self, float iDelay) {
    co_await Engine::WaitForSeconds(iDelay);
    if (self) self->SetEnabled(true);
    co_await Engine::NextFrame{};
}
