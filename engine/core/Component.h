#pragma once
// Base of every component: the behaviour attached to a game object.
//
// The engine calls the virtual callbacks below; overriding one needs no call
// to the base. For a component added to an active game object:
//   Awake      once, when it is added (or when its object first becomes
//              active); for objects built by a scene or a template, once the
//              whole build has finished, so that the builder's wiring is in
//              place.
//   OnEnable   right after Awake, and each time it becomes enabled and active.
//   Start      once, in the next frame, before its first Update (delayed
//              until it is enabled and active).
//   FixedUpdate once per fixed step: zero or more times a frame, after Start
//              and before Update (see Runtime.h).
//   Update     once a frame; LateUpdate once a frame after the routines and
//              frame timers.
//   Of these three, only classes that override one are called for it in
//   steady state: the first time the base FixedUpdate, Update or LateUpdate
//   runs for a component, the engine drops the component from that loop for
//   good, so an idle component costs the frame nothing. An override therefore
//   must not call Component::FixedUpdate, Component::Update or
//   Component::LateUpdate.
//   OnDisable  each time it stops being enabled and active, and before it is
//              deleted.
//   OnDestroy  once, before deletion, if it ever woke.
// An exception escaping a callback is logged (Engine::Log::Exception) and the
// frame goes on. Construct nothing engine-side in the constructor beyond
// plain members; gameObject() is already set there, but the object may still
// be under construction by its builder.
//
// A component owns subscriptions tied to it: `stream.Subscribe(...).AddTo(*this)`
// disposes the subscription when the component is deleted.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/detail/SmallBlocks.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

class Component : public Object, public Rx::IDisposableOwner {
public:
    ~Component() override;

    const std::string& name() const override;
    void SetName(std::string name) override;

    // Both read identities kept here, not the objects: a game object keeps its
    // transform's identity for life (a replacing transform takes it over).
    Handle<GameObject> gameObject() const noexcept { return Handle<GameObject>(m_gameObjectId); }
    Handle<Transform> transform() const noexcept { return Handle<Transform>(m_transformId); }

    // The component's own switch; it runs only while enabled and its game
    // object is active in the hierarchy.
    bool enabled() const noexcept { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const noexcept { return m_live; }

    // Shorthands for the same calls on the game object.
    template <class T>
    Handle<T> GetComponent() const;
    template <class T>
    std::vector<Handle<T>> GetComponents() const;
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    Handle<T> GetComponentInParent() const;

    // Starts a routine owned by this component, running it at once up to its
    // first suspension. On an inactive game object (or one being destroyed) the
    // routine is not started: an error is logged and an empty handle returned.
    Coroutine StartCoroutine(Routine routine);
    // Stops a routine that this component started; anything else is ignored.
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

    // Rx::IDisposableOwner: kept until the component is deleted; a disposable
    // added to a component already being destroyed is disposed at once.
    void AddDisposable(Rx::Disposable disposable) override;
    // Room for `count` disposables in all, for an owner that knows how many
    // it is about to take (the order they are disposed in stays the order
    // they were added in).
    void ReserveDisposables(std::size_t count) { m_disposables.reserve(count); }

protected:
    Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { m_noFixedUpdate = true; }
    virtual void Update() { m_noUpdate = true; }
    virtual void LateUpdate() { m_noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Object;
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    friend struct Detail::World;

    GameObject* m_gameObject = nullptr;
    // The identities of m_gameObject and of its transform; none without one.
    Detail::ObjectTable::Id m_gameObjectId;
    Detail::ObjectTable::Id m_transformId;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_live = false; // OnEnable ran and OnDisable has not yet
    bool m_started = false;
    bool m_startQueued = false;
    bool m_awakeQueued = false;
    bool m_isTransform = false;   // the engine's own; gets no callbacks
    bool m_noFixedUpdate = false; // the base FixedUpdate ran for it
    bool m_noUpdate = false;      // the base Update ran for it
    bool m_noLateUpdate = false;  // the base LateUpdate ran for it
    int m_callDepth = 0;
    // Its entries in the frame's call lists; none before it starts and once
    // it has left a list.
    std::size_t m_updateIndex = static_cast<std::size_t>(-1);
    std::size_t m_lateIndex = static_cast<std::size_t>(-1);
    std::size_t m_fixedIndex = static_cast<std::size_t>(-1);
    Rx::detail::SmallBlockVector<Rx::Disposable> m_disposables;
    Rx::detail::SmallBlockVector<Detail::RoutineRecord*> m_routines;
};

} // namespace Engine
