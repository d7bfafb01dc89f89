#pragma once
// Object templates: named builders of object trees.
//
// A view registers each template it owns under the path the code loads it by
// ("Templates/QuestSelect/RewardCell"). Instantiating it makes a root game
// object named after the path's last part followed by "(Clone)", under the
// given parent, and runs the builder on it; the builder adds components and
// children and wires the view's fields. Components wake (Awake, OnEnable) once
// the whole build has finished. Templates belong to the live runtime.
//
//   Engine::Templates::Register("Templates/Common/Dialog", [](const Engine::Handle<Engine::GameObject>& root) {
//       auto window = Engine::GameObject::Create("Window", root->transform());
//       root->AddComponent<Dialog>()->SetWindow(window);
//   });
//   auto dialog = Engine::Instantiate(Engine::Resources::Load<Engine::GameObject>("Templates/Common/Dialog"), canvas);

#include "engine/core/Handle.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class GameObject;
class Transform;

namespace Detail {
struct TemplateEntry;
} // namespace Detail

// A loaded template; empty when the load found nothing.
class Template {
public:
    Template() = default;
    explicit operator bool() const noexcept { return static_cast<bool>(m_entry); }
    // "" for an empty template.
    const std::string& path() const noexcept;
    // The name its instances' roots get, before "(Clone)".
    const std::string& name() const noexcept;

    friend bool operator==(const Template& a, const Template& b) noexcept { return a.m_entry == b.m_entry; }

private:
    friend class Templates;
    friend Handle<GameObject> Instantiate(const Template& original, const Handle<Transform>& parent);
    explicit Template(std::shared_ptr<const Detail::TemplateEntry> entry) : m_entry(std::move(entry)) {}
    std::shared_ptr<const Detail::TemplateEntry> m_entry;
};

class Templates {
public:
    using Builder = std::function<void(const Handle<GameObject>& root)>;

    // Throws DuplicateKeyException when the path is taken, ArgumentException for
    // an empty path or builder.
    static void Register(std::string path, Builder build);
    static bool IsRegistered(std::string_view path);
    static void Unregister(std::string_view path);
    // The template at that path; empty (no warning) when there is none.
    static Template Find(std::string_view path);
};

// Builds a fresh tree from the template under `parent` (a root of the scene
// being built or of the active scene when null). Throws ArgumentException for
// an empty template; an exception of the builder deletes the half-built tree
// and passes on.
Handle<GameObject> Instantiate(const Template& original, const Handle<Transform>& parent = nullptr);
// Builds another instance of the template that `original` was built from.
// Throws NotSupportedException for an object that no template built (the
// engine cannot copy arbitrary components) and ArgumentException for null.
Handle<GameObject> Instantiate(const Handle<GameObject>& original, const Handle<Transform>& parent = nullptr);
// The same for a component: instantiates its game object and returns the
// clone's first component of type T.
template <class T>
requires(!std::is_same_v<T, GameObject>) Handle<T> Instantiate(const Handle<T>& original,
                                                               const Handle<Transform>& parent = nullptr);

} // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {

template <class T>
requires(!std::is_same_v<T, GameObject>) Handle<T> Instantiate(const Handle<T>& original,
                                                               const Handle<Transform>& parent) {
    Handle<GameObject> clone = Instantiate(original ? original->gameObject() : Handle<GameObject>(), parent);
    return clone->template GetComponent<T>();
}

} // namespace Engine
