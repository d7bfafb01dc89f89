/*
 * Runs a routine on a game object created just for it, so the caller needs no component of its
 * own. Go starts Advance on the new proxy, and Advance destroys the object when the routine ends
 * or throws.
 */
#include "src/Application/Common/Proxy/RoutineProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <utility>

namespace Quarn::Application::Common::Proxy {

void RoutineProxy::Go(Engine::Routine routine) {
    Engine::Handle<Engine::GameObject> object = Engine::GameObject::Create("RoutineProxy");
    Engine::Handle<RoutineProxy> proxy = object->AddComponent<RoutineProxy>();
    proxy->StartCoroutine(proxy->Advance(std::move(routine)));
}

// Takes the routine by value, so it lives on in the coroutine after Go has returned.
Engine::Routine RoutineProxy::Advance(Engine::Routine routine) {
    for (;;) {
        bool more = false;
        try {
            more = routine.MoveNext();
        } catch (...) {
            // The routine is over: do not leave its proxy behind.
            Engine::Object::Destroy(gameObject());
            throw;
        }
        if (!more) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    Engine::Object::Destroy(gameObject());
}

} // namespace Quarn::Application::Common::Proxy
