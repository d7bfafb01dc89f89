#pragma once
// Runs a frame-spanning routine on a throw-away object.
//
// Go(routine) makes a game object "RoutineProxy" with a RoutineProxy on it and
// steps `routine` once now and then once a frame, whatever it waits for: every
// suspension counts as one frame. A wait for seconds, a condition or an
// operation is not honoured; an awaited routine runs inside the stepped one and
// each of its suspensions counts as one frame too. When the routine has no
// further step (or ends with an exception, which is logged) the proxy
// object is destroyed. The object is not kept across scene loads, so a scene
// change ends the routine and destroys its frames.
//
// Meant for short polling loops that must not depend on a component of their
// own. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Quarn::Application::Common::Proxy {

class RoutineProxy final : public Engine::Component {
public:
    static void Go(Engine::Routine routine);

private:
    Engine::Routine Advance(Engine::Routine routine);
};

} // namespace Quarn::Application::Common::Proxy
