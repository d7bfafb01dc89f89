/*
 * Keeps named object builders in the live world and makes object trees from them. Registering
 * stores a shared entry with the builder and the names derived from its path; finding one wraps
 * that entry in a Template, which is what instantiation takes. Copying an existing object goes
 * back to the entry it was built from and runs the builder again. The entries belong to the world,
 * but a Template shares ownership of its own.
 */
#include "engine/core/Templates.h"

#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/World.h"

namespace Engine {

const std::string& Template::path() const noexcept {
    static const std::string none;
    return m_entry ? m_entry->path : none;
}

const std::string& Template::name() const noexcept {
    static const std::string none;
    return m_entry ? m_entry->rootName : none;
}

void Templates::Register(std::string path, Builder build) {
    auto& world = Detail::World::Require("Templates::Register");
    if (path.empty()) {
        throw ArgumentException("An object template needs a path.");
    }
    if (!build) {
        throw ArgumentNullException("build");
    }
    if (world.templates.count(path)) {
        throw DuplicateKeyException("An object template is already registered at '" + path + "'.");
    }
    auto entry = std::make_shared<Detail::TemplateEntry>();
    entry->path = path;
    // "Templates/Common/Dialog" gives the root name "Dialog" and the clone name "Dialog(Clone)"; a
    // path without a slash is used whole.
    const std::size_t slash = path.rfind('/');
    entry->rootName = slash == std::string::npos ? path : path.substr(slash + 1);
    entry->cloneName = entry->rootName + "(Clone)";
    entry->build = std::move(build);
    // The path is moved only here, after the entry and the names have been taken from it.
    world.templates.emplace(std::move(path), std::move(entry));
}

bool Templates::IsRegistered(std::string_view path) {
    Detail::World* world = Detail::World::Current();
    return world && world->templates.count(std::string(path)) > 0;
}

void Templates::Unregister(std::string_view path) {
    if (Detail::World* world = Detail::World::Current()) {
        // Removes the path only. A Template found earlier keeps the entry alive and can still be
        // instantiated; an unknown path is ignored.
        world->templates.erase(std::string(path));
    }
}

Template Templates::Find(std::string_view path) {
    Detail::World* world = Detail::World::Current();
    if (!world) {
        return {};
    }
    auto it = world->templates.find(std::string(path));
    return it == world->templates.end() ? Template() : Template(it->second);
}

Handle<GameObject> Instantiate(const Template& original, const Handle<Transform>& parent) {
    if (!original) {
        throw ArgumentException("The object template to instantiate is empty (it was not found).");
    }
    // An empty parent handle is passed on as a null pointer, which asks for a root object.
    return Detail::World::Require("Instantiate").Instantiate(original.m_entry, parent.Get());
}

Handle<GameObject> Instantiate(const Handle<GameObject>& original, const Handle<Transform>& parent) {
    auto& world = Detail::World::Require("Instantiate");
    GameObject* object = original.Get();
    if (!object) {
        throw ArgumentException("The object to instantiate is null or destroyed.");
    }
    // Only the entry is handed to the world, so changes made to the original after it was built do
    // not appear in the new instance.
    auto entry = world.TemplateOf(*object);
    if (!entry) {
        throw NotSupportedException(
            "'" + object->name() +
            "' was not built from an object template, so there is nothing to build a copy from.");
    }
    return world.Instantiate(entry, parent.Get());
}

} // namespace Engine
