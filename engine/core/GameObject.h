#pragma once
// Game objects: named nodes of a scene's tree, each with a Transform and a list
// of components.
//
// A game object belongs to one scene. GameObject::Create puts the new object
// at the root of the scene being built (inside a scene builder or a template
// instantiation) or else of the active scene. It owns its children and its
// components; handles reach them.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/detail/HierarchyGeneration.h"
#include "engine/rx/detail/SmallBlocks.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

class Transform;

namespace Detail {
struct SceneData;
struct TemplateEntry;
// The game object a component under construction belongs to.
GameObject*& ConstructingOwner() noexcept;
// A scene's roots or a game object's children. Their lists, like the lists of
// components, are of the few lengths most objects have: kept small blocks.
using GameObjectList = Rx::detail::SmallBlockVector<std::unique_ptr<GameObject>>;
} // namespace Detail

class GameObject final : public Object {
public:
    ~GameObject() override;

    // Makes an active game object with a Transform, at the root of the scene
    // being built or of the active scene, or under `parent` (keeping the
    // default local placement).
    static Handle<GameObject> Create(std::string name);
    static Handle<GameObject> Create(std::string name, const Handle<Transform>& parent);
    // The same with a transform of class T, derived from Transform (a UI
    // rectangle): `GameObject::Create<RectTransform>("Window", canvas)`. The
    // transform places itself under the parent from its own default values.
    template <class T>
    requires std::is_base_of_v<Transform, T> &&
        (!std::is_same_v<T, Transform>)static Handle<GameObject> Create(std::string name,
                                                                        const Handle<Transform>& parent = nullptr);

    // The first active game object of that name in the loaded scenes (scene
    // order as for FindObjectsOfType, each tree depth first). A name with "/"
    // is a path: "/Canvas/Window" starts at a root named "Canvas";
    // "Dialog(Clone)/Window/NgButton" starts at any active object named
    // "Dialog(Clone)" and walks down through children by name. Null when none.
    static Handle<GameObject> Find(std::string_view nameOrPath);

    // Tags: one word an object is known by ("MainCamera"), "Untagged" by
    // default. FindWithTag gives the first active object with the tag, in the
    // order of Find; FindGameObjectsWithTag all of them. Null or empty when
    // there is none.
    const std::string& tag() const noexcept { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const noexcept { return m_tag == tag; }
    static Handle<GameObject> FindWithTag(std::string_view tag);
    static std::vector<Handle<GameObject>> FindGameObjectsWithTag(std::string_view tag);
    static constexpr const char* kUntagged = "Untagged";

    // The object layer, 0 to 31 (0 by default), which the 2D physics reads
    // to decide which colliders meet. A value outside that range is refused
    // with a logged error and the layer stays as it was.
    static constexpr int kLayerCount = 32;
    int layer() const noexcept { return m_layer; }
    void SetLayer(int layer);

    const std::string& name() const override { return *m_shownName; }
    void SetName(std::string name) override {
        m_name = std::move(name);
        m_shownName = &m_name;
        ShapeChanged();
    }

    // The hierarchy generation at which the tree below this object (itself
    // included: its children, their names and order, the components of each,
    // all the way down) last changed shape. A change anywhere in another tree
    // leaves it as it is; an object made later never starts at a value an
    // earlier one had. Whatever remembers what a walk below this object found
    // may keep it while this stays the same (see
    // engine/core/detail/HierarchyGeneration.h).
    std::uint64_t subtreeShape() const noexcept { return m_subtreeShape; }

    Handle<Transform> transform() const noexcept { return Handle<Transform>(m_transformId); }
    Transform& GetTransform() const noexcept { return *m_transform; }
    Scene scene() const;

    // SetActive(false) deactivates the object and its descendants: their
    // enabled components get OnDisable and their routines stop.
    // SetActive(true) wakes components that never woke and enables the rest.
    void SetActive(bool value);
    bool ActiveSelf() const noexcept { return m_activeSelf; }
    bool ActiveInHierarchy() const noexcept { return m_activeInHierarchy; }

    // Adds a component of class T, constructed with `args`. On an active object
    // (outside a scene or template build) its Awake and OnEnable run before
    // this returns. A class derived from Transform replaces a plain Transform
    // (see Transform.h); adding a Transform, or a derived one to an object whose
    // transform is already derived, throws InvalidOperationException.
    template <class T, class... Args>
    Handle<T> AddComponent(Args&&... args);
    // Makes room for `count` components in all (the Transform included), so
    // that an object known to get many takes one block for them, not one at
    // each doubling.
    void ReserveComponents(std::size_t count) { m_components.reserve(count); }

    // Components by type (a class or an interface), in the order they were
    // added, found as by dynamic_cast; components marked by Destroy are still
    // listed until they are deleted at the end of the frame.
    template <class T>
    Handle<T> GetComponent() const;
    template <class T>
    std::vector<Handle<T>> GetComponents() const;
    // This object first, then its descendants depth first in child order;
    // inactive objects are skipped unless includeInactive.
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors; inactive objects are skipped.
    template <class T>
    Handle<T> GetComponentInParent() const;

    std::size_t ComponentCount() const noexcept { return m_components.size(); }
    Handle<Component> GetComponentAt(std::size_t index) const;

private:
    friend class Object;
    friend struct Detail::World;
    friend class Component;
    friend class Transform;
    friend class Runtime;
    friend class Templates;
    friend class Scene;

    explicit GameObject(std::string name);
    // The root of a copy of a template, named as every copy is
    // ("Dialog(Clone)") until it is renamed.
    explicit GameObject(std::shared_ptr<const Detail::TemplateEntry> source);

    static Handle<GameObject> CreateWithTransform(std::string name, const Handle<Transform>& parent,
                                                  Transform* (*makeTransform)());

    Component* AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    static bool Matches(Component* component) {
        return Detail::FastCast<T>(component) != nullptr;
    }
    // A handle to a component found as a T, made from its identity without
    // casting it again; null for none.
    template <class T>
    static Handle<T> Found(const Component* component) noexcept {
        return component ? Handle<T>(component->m_id) : Handle<T>();
    }
    Component* FindComponent(bool (*match)(Component*)) const;
    void FindComponents(bool (*match)(Component*), std::vector<Component*>& out) const;
    Component* FindInChildren(bool (*match)(Component*), bool includeInactive) const;
    void FindAllInChildren(bool (*match)(Component*), bool includeInactive, std::vector<Component*>& out) const;
    Component* FindInParent(bool (*match)(Component*)) const;

    // Counts a change of the shape of the tree at this object: the hierarchy
    // generation moves on and this object and each of its ancestors take it.
    void ShapeChanged() noexcept {
        Detail::HierarchyChanged();
        const std::uint64_t generation = Detail::HierarchyGeneration();
        for (GameObject* object = this; object; object = object->m_parent) {
            object->m_subtreeShape = generation;
        }
    }

    std::string m_name;
    // The name shown: m_name, or the copies' name its template keeps (many
    // copies, one string).
    const std::string* m_shownName = &m_name;
    std::string m_tag = kUntagged;
    int m_layer = 0;
    Detail::SceneData* m_scene = nullptr;
    GameObject* m_parent = nullptr;
    Detail::GameObjectList m_children;
    Rx::detail::SmallBlockVector<std::unique_ptr<Component>> m_components; // [0] is the Transform
    // m_components[0] and its identity, which stays the same when a derived
    // transform replaces a plain one.
    Transform* m_transform = nullptr;
    Detail::ObjectTable::Id m_transformId;
    std::uint64_t m_subtreeShape = 0;
    // The last two answers of GetComponent, each for the class asked for and
    // good while the tree at this object keeps the shape it had then (the
    // same components, none deleted): many callers ask again every frame.
    struct FoundComponent {
        const std::type_info* type = nullptr;
        std::uint64_t shape = 0;
        Detail::ObjectTable::Id id; // none when there is no such component
    };
    mutable FoundComponent m_found[2];
    std::shared_ptr<const Detail::TemplateEntry> m_template; // what built it, for cloning
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
};

template <class T, class... Args>
Handle<T> GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component class");
    GameObject*& owner = Detail::ConstructingOwner();
    GameObject* previous = std::exchange(owner, this);
    std::unique_ptr<T> component;
    try {
        // Not make_unique: transform classes let only GameObject construct them.
        component.reset(new T(std::forward<Args>(args)...));
    } catch (...) {
        owner = previous;
        throw;
    }
    owner = previous;
    Handle<T> handle(component.get());
    Component* attached = AttachComponent(std::move(component));
    if constexpr (std::is_base_of_v<Transform, T>) {
        // A replacing transform takes over the identity of the one it replaces.
        handle = Handle<T>(static_cast<T*>(attached));
    }
    return handle;
}

template <class T>
requires std::is_base_of_v<Transform, T> &&
    (!std::is_same_v<T, Transform>)Handle<GameObject> GameObject::Create(std::string name,
                                                                         const Handle<Transform>& parent) {
    Transform* (*const makeTransform)() = []() -> Transform* { return new T(); };
    return CreateWithTransform(std::move(name), parent, makeTransform);
}

template <class T>
Handle<T> GameObject::GetComponent() const {
    const std::type_info* const type = &typeid(T);
    for (const FoundComponent& found : m_found) {
        if (found.type == type && found.shape == m_subtreeShape) {
            return Handle<T>(found.id);
        }
    }
    Component* const component = FindComponent(&Matches<T>);
    m_found[1] = m_found[0];
    m_found[0] = {type, m_subtreeShape, component ? component->m_id : Detail::ObjectTable::Id{}};
    return Found<T>(component);
}

template <class T>
std::vector<Handle<T>> GameObject::GetComponents() const {
    std::vector<Component*> found;
    FindComponents(&Matches<T>, found);
    std::vector<Handle<T>> result;
    result.reserve(found.size());
    for (Component* component : found) {
        result.push_back(Found<T>(component));
    }
    return result;
}

template <class T>
Handle<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    return Found<T>(FindInChildren(&Matches<T>, includeInactive));
}

template <class T>
std::vector<Handle<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    FindAllInChildren(&Matches<T>, includeInactive, found);
    std::vector<Handle<T>> result;
    result.reserve(found.size());
    for (Component* component : found) {
        result.push_back(Found<T>(component));
    }
    return result;
}

template <class T>
Handle<T> GameObject::GetComponentInParent() const {
    return Found<T>(FindInParent(&Matches<T>));
}

template <class T>
Handle<T> Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
std::vector<Handle<T>> Component::GetComponents() const {
    return m_gameObject->GetComponents<T>();
}
template <class T>
Handle<T> Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
Handle<T> Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}

template <class T>
std::vector<Handle<T>> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<Component*> found;
    FindComponents(includeInactive, &GameObject::Matches<T>, found);
    std::vector<Handle<T>> result;
    result.reserve(found.size());
    for (Component* component : found) {
        result.push_back(GameObject::Found<T>(component));
    }
    return result;
}

template <class T>
Handle<T> Object::FindObjectOfType(bool includeInactive) {
    std::vector<Component*> found;
    FindComponents(includeInactive, &GameObject::Matches<T>, found);
    return found.empty() ? Handle<T>() : GameObject::Found<T>(found.front());
}

} // namespace Engine
