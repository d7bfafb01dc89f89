#include "src/App/Singleton/DontDestroyObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <string>
#include <string_view>

namespace Common::Utility {

namespace {

// The engine's scene of the objects kept across scene loads.
constexpr std::string_view kKeptScene = "DontDestroyOnLoad";

// The first active, live game object named `name`. The engine lists the kept
// scene last; it is looked at first here, so that the copy a new scene brings
// finds the object kept from an earlier scene rather than itself.
Engine::Handle<Engine::GameObject> FindSurvivor(const std::string& name) {
    Engine::Handle<Engine::GameObject> first;
    for (const Engine::Handle<Engine::Transform>& transform : Engine::Object::FindObjectsOfType<Engine::Transform>()) {
        Engine::Handle<Engine::GameObject> object = transform->gameObject();
        if (object->IsDestroying() || object->name() != name) {
            continue;
        }
        if (object->scene().name() == kKeptScene) {
            return object;
        }
        if (!first) {
            first = object;
        }
    }
    return first;
}

} // namespace

void DontDestroyObject::Awake() {
    const Engine::Handle<Engine::GameObject> self = gameObject();
    const Engine::Handle<Engine::GameObject> survivor = FindSurvivor(self->name());
    if (survivor && survivor != self) {
        Engine::Object::Destroy(self);
        return;
    }
    Engine::Object::DontDestroyOnLoad(self);
}

} // namespace Common::Utility
