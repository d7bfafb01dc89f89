#pragma once
// Base of the components that exist once per run (the scene transition, the
// screen cover, the sound manager, the request connector, the loading screen,
// the effect systems ...), reached through T::Instance().
//
//     class SceneTransition : public SingletonBehaviour<SceneTransition> {
//     public:
//         static constexpr std::string_view ClassName = "SceneTransition";
//     protected:
//         void Awake() override {
//             if (!KeepOnlyInstance()) return;   // a later scene's copy went
//             ...
//         }
//     };
//
// Instance() returns the cached instance, else the first active T in the
// loaded scenes, else a new game object named T::ClassName, kept across scene
// loads before its T is added. Only an instance that Instance() creates is
// kept by the base; one placed in a scene keeps itself when it wakes
// (KeepOnlyInstance), and until then lives and dies with its scene. A
// destroyed instance counts as none, so the next access finds or creates
// another. Creation is lazy and may happen in the middle of a scene's wake-up.
//
// Main thread only.

#include "src/App/Singleton/SingletonLookup.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <type_traits>

template <class T>
class SingletonBehaviour : public Engine::Component {
public:
    static Engine::Handle<T> Instance() {
        static_assert(std::is_base_of_v<SingletonBehaviour<T>, T>, "T derives from SingletonBehaviour<T>");
        return SingletonLookup::Instance<T>(s_instance, s_creating, SingletonLookup::KeepAcrossLoads::BeforeAdding);
    }

protected:
    SingletonBehaviour() = default;

    // The wake-up rule of a singleton placed in a scene: a copy that is not
    // Instance() destroys its game object and returns false; the instance
    // keeps its game object across scene loads and returns true.
    bool KeepOnlyInstance() {
        if (Instance().Get() != static_cast<T*>(this)) {
            Engine::Object::Destroy(gameObject());
            return false;
        }
        Engine::Object::DontDestroyOnLoad(gameObject());
        return true;
    }

private:
    static inline Engine::Handle<T> s_instance;
    static inline Engine::Handle<Engine::GameObject> s_creating;
};
