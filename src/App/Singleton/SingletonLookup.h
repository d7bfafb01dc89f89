#pragma once
// The lookup shared by the singleton component bases (SingletonBehaviour<T> and
// Adventure::Singleton<T>): the cached instance, else the first active T in the
// loaded scenes, else a new game object named after T with a T added to it.
//
// A singleton class names its object with a static member holding its
// namespace-qualified class name, dot-separated:
//
//     class SoundManager : public SingletonBehaviour<SoundManager> {
//     public:
//         static constexpr std::string_view ClassName = "Sound.SoundManager";
//     };
//
// A destroyed instance counts as none: neither the cached one nor a found one
// is taken once Destroy has marked it, even before the engine deletes it at
// the end of the frame, so a caller never gets a component whose callbacks and
// routines no longer run.
//
// Main thread only: the engine's object search and creation live there.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <concepts>
#include <string>
#include <string_view>
#include <utility>

namespace SingletonLookup {

template <class T>
concept NamedSingleton = requires {
    { T::ClassName } -> std::convertible_to<std::string_view>;
};

// When a created object is kept across scene loads, relative to adding the
// component (which wakes it).
enum class KeepAcrossLoads { BeforeAdding, AfterAdding };

template <class T>
bool IsLive(const Engine::Handle<T>& handle) noexcept {
    const T* object = handle.Get();
    return object != nullptr && !object->IsDestroying();
}

// The first active T in the loaded scenes, in the engine's scene order.
template <class T>
Engine::Handle<T> FindFirstActive() {
    for (const Engine::Handle<T>& found : Engine::Object::FindObjectsOfType<T>()) {
        if (IsLive(found)) {
            return found;
        }
    }
    return {};
}

// `slot` is the class's cached instance. `creating` is the object being made
// while its component is added: a T that asks for Instance while it wakes (the
// usual "am I the instance?" check) gets itself, whatever the search would see
// of a component that has not finished waking.
template <class T>
Engine::Handle<T> Instance(Engine::Handle<T>& slot, Engine::Handle<Engine::GameObject>& creating,
                           KeepAcrossLoads keep) {
    static_assert(NamedSingleton<T>,
                  "a singleton component names its object: static constexpr std::string_view ClassName");
    if (IsLive(slot)) {
        return slot;
    }
    if (Engine::GameObject* object = creating.Get()) {
        // Null only while T's own constructor runs; nothing is made twice.
        slot = object->GetComponent<T>();
        return slot;
    }
    slot = FindFirstActive<T>();
    if (slot) {
        return slot;
    }

    Engine::Handle<Engine::GameObject> object = Engine::GameObject::Create(std::string(T::ClassName));
    if (keep == KeepAcrossLoads::BeforeAdding) {
        Engine::Object::DontDestroyOnLoad(object);
    }
    creating = object;
    try {
        slot = object->AddComponent<T>();
    } catch (...) {
        creating = {};
        throw;
    }
    creating = {};
    if (keep == KeepAcrossLoads::AfterAdding) {
        Engine::Object::DontDestroyOnLoad(object);
    }
    return slot;
}

} // namespace SingletonLookup
