#include "src/App/Common/Proxy/RoutineProxy.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <exception>
#include <utility>

namespace Quarn::Application::Common::Proxy {

void RoutineProxy::Go(Engine::Routine routine) {
    Engine::Handle<Engine::GameObject> object = Engine::GameObject::Create("RoutineProxy");
    Engine::Handle<RoutineProxy> proxy = object->AddComponent<RoutineProxy>();
    proxy->StartCoroutine(proxy->Advance(std::move(routine)));
}

Engine::Routine RoutineProxy::Advance(Engine::Routine routine) {
    for (;;) {
        bool more = false;
        try {
            more = routine.MoveNext();
        } catch (const std::exception& error) {
            // Logged here: destroying the proxy stops this routine, so nothing
            // would be left to pass the error on to the engine.
            Engine::Log::Exception(error);
        } catch (...) {
            Engine::Log::Error(
                "A routine run through the routine proxy ended with an exception that is not a std::exception.");
        }
        if (!more) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    Engine::Object::Destroy(gameObject());
}

} // namespace Quarn::Application::Common::Proxy
