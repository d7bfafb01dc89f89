#pragma once
// The back key (the engine's Escape key) as events: every frame in which the
// key is held passes, throttled so that one goes through and then nothing for
// 1,000 ms of unscaled time, so a paused game (time scale 0) still takes the key.
// A held key thus gives an event at once and one more every 1,000 ms.
//
// Listens from construction to Dispose. Main thread only.

#include "src/Common/IBackKeyEventHandler.h"

#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

namespace Quarn::Common {

class BackKeyEventHandler final : public IBackKeyEventHandler {
public:
    static constexpr double ThrottleSeconds = 1.0;

    BackKeyEventHandler();
    ~BackKeyEventHandler() override;

    Rx::Observable<Rx::Unit> OnBackKeyEvent() override { return backKeyEventSubject; }
    // Stops listening; doing it again does nothing.
    void Dispose() override;

private:
    Rx::Subject<Rx::Unit> backKeyEventSubject;
    Rx::Disposable updateDisposer;
};

} // namespace Quarn::Common
