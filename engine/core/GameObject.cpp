/*
 * Implements creation, activation, component lookup and searches by name, path or tag for game
 * objects. Creation, attaching and activation go through the current world, which must exist for
 * them, while the static searches give an empty result without one. Component lookups take a match
 * function, so the templates in the header share one untyped walk for each kind of search. Name
 * and tag searches go through the roots of the loaded scenes, depth first, and skip inactive
 * subtrees.
 */
#include "engine/core/GameObject.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ChangeCounts.h"
#include "engine/core/detail/World.h"

#include <string_view>

namespace Engine {

namespace Detail {
// One slot for the whole process, returned by reference so that AddComponent can put itself in and
// restore the previous value afterwards. That restoring lets a component's constructor add
// components to another object without losing its own owner.
GameObject*& ConstructingOwner() noexcept {
    static GameObject* owner = nullptr;
    return owner;
}
} // namespace Detail

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

// The name pointer is set before source is moved from, because m_shownName is declared before
// m_template. The string lives in the template entry, so m_template must be held for as long as
// the name is shown from there.
GameObject::GameObject(std::shared_ptr<const Detail::TemplateEntry> source)
    : m_shownName(&source->cloneName), m_template(std::move(source)) {}

GameObject::~GameObject() {
    // Children first, then the components (the Transform last), each freeing
    // its slot; no callbacks run here, the engine ran them before.
    m_children.clear();
    // Popping from the back fixes the order: a list of Transform, A, B loses B, then A, then the
    // Transform at index 0.
    while (!m_components.empty()) {
        m_components.pop_back();
    }
}

Handle<GameObject> GameObject::Create(std::string name) {
    auto& world = Detail::World::Require("GameObject::Create");
    return Handle<GameObject>(world.CreateGameObject(std::move(name), nullptr));
}

Handle<GameObject> GameObject::Create(std::string name, const Handle<Transform>& parent) {
    auto& world = Detail::World::Require("GameObject::Create");
    GameObject* parentObject = nullptr;
    // A handle to a deleted parent also equals nullptr, so the object is then created with no
    // parent instead of the arrow operator throwing.
    if (parent != nullptr) {
        parentObject = parent->m_gameObject;
    }
    return Handle<GameObject>(world.CreateGameObject(std::move(name), parentObject));
}

// makeTransform is a plain function pointer made by the Create template for its transform class,
// which keeps that class out of this code. The parent is resolved as in Create.
Handle<GameObject> GameObject::CreateWithTransform(std::string name, const Handle<Transform>& parent,
                                                   Transform* (*makeTransform)()) {
    auto& world = Detail::World::Require("GameObject::Create");
    GameObject* parentObject = nullptr;
    if (parent != nullptr) {
        parentObject = parent->m_gameObject;
    }
    return Handle<GameObject>(world.CreateGameObject(std::move(name), parentObject, makeTransform));
}

Scene GameObject::scene() const {
    Detail::World* world = Detail::World::Current();
    return world && m_scene ? Scene(world->Shared(m_scene)) : Scene();
}

void GameObject::SetLayer(int layer) {
    // Both ends are checked: 0 and 31 pass, while -1 and 32 are logged and leave the layer
    // unchanged.
    if (layer < 0 || layer >= kLayerCount) {
        Log::ErrorFormat("Game object '{0}' cannot go to layer {1}: a layer is a number from 0 to 31.", name(), layer);
        return;
    }
    if (layer != m_layer) {
        m_layer = layer;
        Detail::LayerChanged();
    }
}

void GameObject::SetActive(bool value) {
    if (m_activeSelf == value) {
        return;
    }
    // Stored before the sync, since SyncTree receives only the object and not the new value.
    m_activeSelf = value;
    Detail::World::Require("GameObject::SetActive").SyncTree(*this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    // Taken before the move empties the pointer. AddComponent makes a new handle from it for
    // transforms, whose identity changes when they replace another.
    Component* raw = component.get();
    Detail::World::Require("GameObject::AddComponent").Attach(*this, std::move(component));
    return raw;
}

// The index equal to the count is already out of range: with 3 components, 0 to 2 are valid and 3
// throws.
Handle<Component> GameObject::GetComponentAt(std::size_t index) const {
    if (index >= m_components.size()) {
        throw ArgumentOutOfRangeException("Component index " + std::to_string(index) + " is out of range for '" +
                                          name() + "', which has " + std::to_string(m_components.size()) +
                                          " components.");
    }
    return Handle<Component>(m_components[index].get());
}

Component* GameObject::FindComponent(bool (*match)(Component*)) const {
    for (const auto& component : m_components) {
        if (match(component.get())) {
            return component.get();
        }
    }
    return nullptr;
}

void GameObject::FindComponents(bool (*match)(Component*), std::vector<Component*>& out) const {
    for (const auto& component : m_components) {
        if (match(component.get())) {
            out.push_back(component.get());
        }
    }
}

// An inactive object ends the search for its whole subtree, not just for itself. Its own
// components are tried before its children, and the first match stops the recursion.
Component* GameObject::FindInChildren(bool (*match)(Component*), bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) {
        return nullptr;
    }
    if (Component* found = FindComponent(match)) {
        return found;
    }
    for (const auto& child : m_children) {
        if (Component* found = child->FindInChildren(match, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

// Appends to out without clearing it, so the recursive calls build one list in depth-first order.
void GameObject::FindAllInChildren(bool (*match)(Component*), bool includeInactive,
                                   std::vector<Component*>& out) const {
    if (!includeInactive && !m_activeInHierarchy) {
        return;
    }
    FindComponents(match, out);
    for (const auto& child : m_children) {
        child->FindAllInChildren(match, includeInactive, out);
    }
}

Component* GameObject::FindInParent(bool (*match)(Component*)) const {
    for (const GameObject* object = this; object; object = object->m_parent) {
        if (!object->m_activeInHierarchy) {
            // Goes on to the parent instead of stopping, because an inactive object can have
            // active ancestors that still count.
            continue;
        }
        if (Component* found = object->FindComponent(match)) {
            return found;
        }
    }
    return nullptr;
}

namespace {

// The parts are views into path, so they are valid only while the caller's characters are. Empty
// parts are dropped: "/Canvas//Window" gives "Canvas" and "Window", and "/" gives none.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // A trailing slash leaves start equal to the size: for "A/" the second pass starts at 2, finds
    // no slash, adds nothing and breaks.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return parts;
}

// Returns from itself when no parts remain from first on, and null as soon as a step fails. Each
// step follows the one child Find returns and does not go back to try another of the same name.
GameObject* WalkDown(GameObject* from, const std::vector<std::string_view>& parts, std::size_t first) {
    GameObject* current = from;
    for (std::size_t i = first; current && i < parts.size(); ++i) {
        Handle<Transform> next = current->GetTransform().Find(parts[i]);
        current = next ? next->gameObject().Get() : nullptr;
    }
    return current;
}

// Depth first over the tree below (and including) `object`: the first object
// named parts[0] from which the rest of the path leads to an active object.
GameObject* SearchTree(GameObject& object, const std::vector<std::string_view>& parts) {
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    if (object.name() == parts.front()) {
        // Starts at part 1, as this object has just matched part 0. If the rest of the path fails
        // or ends at an inactive object, the search goes on into the children.
        GameObject* found = WalkDown(&object, parts, 1);
        if (found && found->ActiveInHierarchy()) {
            return found;
        }
    }
    Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        if (GameObject* found = SearchTree(*transform.GetChild(i)->gameObject(), parts)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

Handle<GameObject> GameObject::Find(std::string_view nameOrPath) {
    Detail::World* world = Detail::World::Current();
    if (!world) {
        return {};
    }
    // Noted before the split, which drops the slash. With it only roots are compared with the
    // first part; without it every active object may start the path.
    const bool fromRoot = !nameOrPath.empty() && nameOrPath.front() == '/';
    const std::vector<std::string_view> parts = SplitPath(nameOrPath);
    if (parts.empty()) {
        return {};
    }
    GameObject* result = nullptr;
    world->ForEachLoadedScene([&](Detail::SceneData& scene) {
        // The callback cannot stop the scene loop, so the test of result keeps a later scene from
        // replacing the first match.
        for (std::size_t i = 0; !result && i < scene.roots.size(); ++i) {
            GameObject& root = *scene.roots[i];
            if (fromRoot) {
                if (root.name() == parts.front()) {
                    GameObject* found = WalkDown(&root, parts, 1);
                    if (found && found->ActiveInHierarchy()) {
                        result = found;
                    }
                }
            } else {
                result = SearchTree(root, parts);
            }
        }
    });
    return Handle<GameObject>(result);
}

namespace {

void CollectTagged(GameObject& object, std::string_view tag, bool firstOnly, std::vector<Handle<GameObject>>& out) {
    // With firstOnly, one entry in out makes every later call return at once, including those for
    // other roots and scenes.
    if (!object.ActiveInHierarchy() || (firstOnly && !out.empty())) {
        return;
    }
    if (object.CompareTag(tag)) {
        out.emplace_back(&object);
        if (firstOnly) {
            return;
        }
    }
    Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        CollectTagged(*transform.GetChild(i)->gameObject(), tag, firstOnly, out);
    }
}

std::vector<Handle<GameObject>> FindTagged(std::string_view tag, bool firstOnly) {
    std::vector<Handle<GameObject>> found;
    Detail::World* world = Detail::World::Current();
    if (!world) {
        return found;
    }
    world->ForEachLoadedScene([&](Detail::SceneData& scene) {
        for (const auto& root : scene.roots) {
            CollectTagged(*root, tag, firstOnly, found);
        }
    });
    return found;
}

} // namespace

Handle<GameObject> GameObject::FindWithTag(std::string_view tag) {
    // Holds at most one handle, so front() is the first match in search order.
    std::vector<Handle<GameObject>> found = FindTagged(tag, true);
    return found.empty() ? Handle<GameObject>() : found.front();
}

std::vector<Handle<GameObject>> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return FindTagged(tag, false);
}

} // namespace Engine
