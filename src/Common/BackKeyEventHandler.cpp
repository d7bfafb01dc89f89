/*
 * Polls the key on each engine update and republishes the throttled presses through a subject.
 */
#include "src/Common/BackKeyEventHandler.h"

#include "engine/input/Input.h"

namespace Quarn::Common {

BackKeyEventHandler::BackKeyEventHandler() {
    updateDisposer = Rx::Observable<>::EveryUpdate()
                         .Where([](const long&) { return Engine::Input::GetKey(Engine::KeyCode::Escape); })
                         .ThrottleFirst(ThrottleSeconds, true)
                         .Subscribe([this](const long&) { backKeyEventSubject.OnNext(Rx::Unit{}); });
}

// The update subscription captures this, so it has to end with the object.
BackKeyEventHandler::~BackKeyEventHandler() { Dispose(); }

void BackKeyEventHandler::Dispose() { updateDisposer.Dispose(); }

} // namespace Quarn::Common
