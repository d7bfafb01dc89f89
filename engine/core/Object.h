#pragma once
// Base of every engine object (game objects and components).
//
// An object takes a slot in the object table when it is made and gives it back
// when it is deleted; Handle<T> reads through that slot. Objects are made and
// deleted only by their owners (a scene, a parent game object, a game object
// for its components); code asks for an end with Destroy.
//
// Destroy(obj) marks the object at once: from then on the engine runs none of
// its callbacks or routines. At the end of the frame the engine deletes it:
// first OnDisable of every enabled component of the object and its
// descendants, parent before children, then OnDestroy of every component that
// woke, in the same order, then the components' subscriptions are disposed and
// the tree is freed. Handles to it stay valid until then: a destroyed object
// compares equal to null only after the frame.
// DestroyImmediate does the same at once.

#include "engine/core/Handle.h"
#include "engine/rx/detail/SmallBlocks.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Component;

// Game objects and components come and go by the hundred in a scene (a
// battle's units with their parts), in a few sizes over and over: they are
// made in kept small blocks, so that once a scene has warmed up, most take
// none from the heap. Only the largest, and those aligned past a cache line,
// come from the heap as before.
class Object : public Rx::detail::MadeInSmallBlocks {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // A component's name is its game object's name.
    virtual const std::string& name() const = 0;
    virtual void SetName(std::string name) = 0;

    // Unique among the objects made during this process; never reused.
    int GetInstanceID() const noexcept { return m_instanceId; }

    // True once Destroy (or a scene unload) has marked the object.
    bool IsDestroying() const noexcept { return m_destroying; }

    // Marks the object (a game object with its whole tree, or one component)
    // for deletion at the end of the frame. A null or already marked object
    // is ignored. Destroying a Transform throws InvalidOperationException:
    // destroy its game object instead.
    static void Destroy(Object* object);
    template <class T>
    static void Destroy(const Handle<T>& handle) {
        Destroy(AsObjectPointer(handle.Get()));
    }

    // Deletes at once, with the same callbacks. Throws InvalidOperationException
    // when a callback or routine of the tree is running right now (the object
    // would be freed under its own feet): use Destroy there.
    static void DestroyImmediate(Object* object);
    template <class T>
    static void DestroyImmediate(const Handle<T>& handle) {
        DestroyImmediate(AsObjectPointer(handle.Get()));
    }

    // Keeps a root game object (or the game object of a component) across
    // single-mode scene loads by moving it to the "DontDestroyOnLoad" scene.
    // Objects that are not roots are left where they are, with a warning.
    static void DontDestroyOnLoad(Object* object);
    template <class T>
    static void DontDestroyOnLoad(const Handle<T>& handle) {
        DontDestroyOnLoad(AsObjectPointer(handle.Get()));
    }

    // Every live component of type T (a component class or an interface) in
    // the loaded scenes, scene by scene in load order with the
    // "DontDestroyOnLoad" scene last, each scene's roots in order, every tree
    // depth first, components in the order they were added. Without
    // includeInactive only components of objects active in the hierarchy are
    // listed; a disabled component of an active object is listed too.
    template <class T>
    static std::vector<Handle<T>> FindObjectsOfType(bool includeInactive = false);
    template <class T>
    static Handle<T> FindObjectOfType(bool includeInactive = false);

protected:
    Object();

private:
    friend class Runtime;
    friend struct Detail::World;
    friend class GameObject;
    friend class Component;
    template <class U>
    friend class Handle;

    template <class T>
    static Object* AsObjectPointer(T* object) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return object;
        } else {
            return dynamic_cast<Object*>(object);
        }
    }

    static void FindComponents(bool includeInactive, bool (*match)(Component*), std::vector<Component*>& out);

    Detail::ObjectTable::Id m_id;
    int m_instanceId = 0;
    bool m_destroying = false;
};

template <class T>
template <class U>
requires std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*> Handle<T>::Handle(U* object) {
    if (object) {
        const Object* base = object;
        m_index = base->m_id.index;
        m_generation = base->m_id.generation;
    }
}

} // namespace Engine
