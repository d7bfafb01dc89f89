#pragma once
// A pool of projectile objects of one template family. Renting makes a free
// (inactive) instance active, or makes a new one from the family's template
// (loaded through the scene object manager, instantiated without a parent);
// returning deactivates it and keeps it for the next rent. The pool grows to
// the most instances in flight at once and destroys none.
// Main thread only.

#include "src/Data/Template/SceneObjectManager.h"

#include "engine/core/Handle.h"

#include <cstddef>
#include <vector>

namespace Quarn::Presentation::Battle::View {

class ProjectileWeapon;

class ProjectileWeaponObjectPool {
public:
    explicit ProjectileWeaponObjectPool(SceneObjectManager::TemplatePath family) : m_Family(family) {}
    virtual ~ProjectileWeaponObjectPool() = default;

    // Null (logged) when the template is missing or carries no projectile.
    Engine::Handle<ProjectileWeapon> Rent();
    void Return(const Engine::Handle<ProjectileWeapon>& instance);

    // Every instance made and still alive.
    std::size_t Count() const;

private:
    Engine::Handle<ProjectileWeapon> CreateInstance();

    SceneObjectManager::TemplatePath m_Family;
    std::vector<Engine::Handle<ProjectileWeapon>> m_Instances;
};

class ProjectileWeaponDefaultObjectPool final : public ProjectileWeaponObjectPool {
public:
    ProjectileWeaponDefaultObjectPool()
        : ProjectileWeaponObjectPool(SceneObjectManager::TemplatePath::ProjectileWeaponDefault) {}
};

class ProjectileWeaponStraightObjectPool final : public ProjectileWeaponObjectPool {
public:
    ProjectileWeaponStraightObjectPool()
        : ProjectileWeaponObjectPool(SceneObjectManager::TemplatePath::ProjectileWeaponStraight) {}
};

} // namespace Quarn::Presentation::Battle::View
