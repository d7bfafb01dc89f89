/*
 * Hands out the numbered slots that handles read through, and passes requests about objects on to
 * the current world. An id pairs a slot index with a generation that Remove raises, so an id from
 * before a slot was reused no longer matches it. The constructor and destructor of Object tie a
 * slot to the object's lifetime, while the destroy calls leave the work to World.
 */
#include "engine/core/Object.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/World.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace Engine {

namespace Detail {

ObjectTable::Id ObjectTable::Add(Object* object) {
    auto& slots = s_slots;
    if (!s_free.empty()) {
        // The slot freed last is reused first. Remove has already raised its generation, so it is
        // taken as it stands: a slot freed at generation 1 comes back as generation 2.
        const std::uint32_t index = s_free.back();
        s_free.pop_back();
        slots[index].object = object;
        return {index, slots[index].generation};
    }
    slots.push_back(ObjectSlot{object, 1});
    return {static_cast<std::uint32_t>(slots.size() - 1), 1};
}

void ObjectTable::Remove(Id id) {
    auto& slots = s_slots;
    // A second Remove with the same id stops here; otherwise the index would enter the free list
    // twice and two objects would share a slot.
    if (id.index >= slots.size() || slots[id.index].generation != id.generation) {
        return;
    }
    ObjectSlot& slot = slots[id.index];
    slot.object = nullptr;
    // Generation 0 is the null handle's; skip it when the counter wraps.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    s_free.push_back(id.index);
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it must go back through free, not delete. If it
    // fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void ThrowNullHandle(const std::type_info& type, bool everSet) {
    const std::string name = TypeName(type);
    if (everSet) {
        throw NullReferenceException("The " + name +
                                     " this handle refers to has been destroyed, but it is still being used.");
    }
    throw NullReferenceException("A null Handle<" + name + "> was used: it was never given an object.");
}

} // namespace Detail

namespace {
std::atomic<int> g_nextInstanceId{1};
} // namespace

Object::Object() : m_id(Detail::ObjectTable::Add(this)), m_instanceId(g_nextInstanceId++) {}

// Runs after the destructors of derived classes, so the slot still points at the object while they
// run.
Object::~Object() { Detail::ObjectTable::Remove(m_id); }

void Object::Destroy(Object* object) {
    if (!object) {
        return;
    }
    Detail::World::Require("Object::Destroy").MarkDestroyed(*object);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) {
        return;
    }
    Detail::World::Require("Object::DestroyImmediate").DestroyNow(*object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) {
        return;
    }
    auto& world = Detail::World::Require("Object::DontDestroyOnLoad");
    GameObject* gameObject = dynamic_cast<GameObject*>(object);
    // An object that is not a game object is taken to be a component, and the static_cast relies
    // on that.
    if (!gameObject) {
        gameObject = static_cast<Component*>(object)->m_gameObject;
    }
    if (gameObject->m_parent) {
        Log::Warning("DontDestroyOnLoad only works for root game objects; '" + gameObject->name() + "' has a parent.");
        return;
    }
    Detail::SceneData& target = world.DontDestroyOnLoadScene();
    if (gameObject->m_scene == &target) {
        return;
    }
    // Detach hands over ownership, which goes into the target's roots before SetScene is told of
    // the new scene.
    std::unique_ptr<GameObject> owned = world.Detach(*gameObject);
    target.roots.push_back(std::move(owned));
    world.SetScene(*gameObject, &target);
}

void Object::FindComponents(bool includeInactive, bool (*match)(Component*), std::vector<Component*>& out) {
    Detail::World* world = Detail::World::Current();
    if (!world) {
        return;
    }
    world->ForEachLoadedScene([&](Detail::SceneData& scene) {
        for (const auto& root : scene.roots) {
            // Skipping an inactive root leaves out its whole tree, since nothing below it can be
            // active in the hierarchy.
            if (includeInactive || root->m_activeInHierarchy) {
                root->FindAllInChildren(match, includeInactive, out);
            }
        }
    });
}

} // namespace Engine
