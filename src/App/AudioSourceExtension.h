#pragma once
// Frame-spanning helpers over audio sources, to hand to a component's
// StartCoroutine. They do nothing until started; stopping one early leaves its
// callback uncalled (or its component off).
//
//   StartCoroutine(AudioSourceExtension::IsFinish(source, [this] { OnVoiceEnded(); }));
//   StartCoroutine(AudioSourceExtension::PlayDelayedExtend(source, 0.5f));

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <functional>

namespace Engine {
class AudioSource;
} // namespace Engine

class AudioSourceExtension {
public:
    using FunctionType = std::function<void()>;

    AudioSourceExtension() = delete;

    // After each fixed step, checks the source; once it no longer plays (or is
    // gone), calls iCallBack and ends. Never calls back before the first fixed
    // step.
    static Engine::Routine IsFinish(Engine::Handle<Engine::AudioSource> self, FunctionType iCallBack);
    // Waits iDelay seconds of scaled game time, switches the component on (an
    // audio source set to play when enabled starts), waits one frame and ends.
    static Engine::Routine PlayDelayedExtend(Engine::Handle<Engine::Component> self, float iDelay);
};
