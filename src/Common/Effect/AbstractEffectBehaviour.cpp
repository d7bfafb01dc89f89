#include "src/Common/Effect/AbstractEffectBehaviour.h"

#include "engine/core/GameObject.h"

namespace Quarn::Common::Effect {

void AbstractEffectBehaviour::EndCallback() {
    if (m_endCallback) {
        // A copy: the callback may set another one or destroy this effect.
        std::function<void()> callback = m_endCallback;
        callback();
    }
}

Engine::Routine AbstractEffectBehaviour::RoutineEndDestroy() {
    while (IsPlaying()) {
        co_await Engine::NextFrame{};
    }
    EndCallback();
    Engine::Object::Destroy(gameObject());
}

} // namespace Quarn::Common::Effect
