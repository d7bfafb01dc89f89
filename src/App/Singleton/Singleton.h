#pragma once
// Base of the story scenario player's once-per-run component.
//
// Instance() looks up like SingletonBehaviour<T>: the cached instance, else the
// first active T in the loaded scenes, else a new game object named
// T::ClassName; a created object is kept across scene loads once its T has been
// added (so T wakes in the scene that was active). When a T wakes and is not
// Instance(), it destroys its game object; a T found in a scene is not kept
// across scene loads by this base. A derived class that has its own Awake calls
// Singleton<T>::Awake() first and stops when its object is being destroyed.
//
// Main thread only.

#include "src/App/Singleton/SingletonLookup.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <type_traits>

namespace Adventure {

template <class T>
class Singleton : public Engine::Component {
public:
    static Engine::Handle<T> Instance() {
        static_assert(std::is_base_of_v<Singleton<T>, T>, "T derives from Adventure::Singleton<T>");
        return SingletonLookup::Instance<T>(s_instance, s_creating, SingletonLookup::KeepAcrossLoads::AfterAdding);
    }

protected:
    Singleton() = default;

    void Awake() override {
        if (Instance().Get() != static_cast<T*>(this)) {
            Engine::Object::Destroy(gameObject());
        }
    }

private:
    static inline Engine::Handle<T> s_instance;
    static inline Engine::Handle<Engine::GameObject> s_creating;
};

} // namespace Adventure
