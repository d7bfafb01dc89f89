#pragma once
// Hands out projectiles from one pool per flight kind and sets each one to
// return to the pool it came from when it stops. Building the creator
// registers the two built-in projectile templates when the runtime lacks them.
// Main thread only.

#include "src/Battle/Engine/Projectile/ProjectileType.h"

#include "engine/core/Handle.h"

#include <memory>
#include <string_view>

namespace Quarn::Presentation::Battle::View {

class ProjectileWeapon;
class ProjectileWeaponDefaultObjectPool;
class ProjectileWeaponStraightObjectPool;

class ProjectileWeaponInstanceCreator {
public:
    static constexpr std::string_view DefaultTemplatePath = "Templates/Battle/ProjectileWeaponDefault";
    static constexpr std::string_view StraightTemplatePath = "Templates/Battle/ProjectileWeaponStraight";
    // The size of a projectile's rectangle before its picture sets it.
    static constexpr float DefaultWidth = 40.0f;
    static constexpr float DefaultHeight = 12.0f;

    ProjectileWeaponInstanceCreator();
    ~ProjectileWeaponInstanceCreator();

    // The two built-in templates: a rectangle with its picture, a trigger box
    // collider on a kinematic body and the projectile; a second call does nothing.
    static void RegisterTemplates();

    // From the Default pool for Default, from the Straight pool for any other type.
    Engine::Handle<ProjectileWeapon> Load(Domain::Battle::Model::ProjectileType type);

    const ProjectileWeaponDefaultObjectPool& DefaultPool() const { return *m_DefaultPool; }
    const ProjectileWeaponStraightObjectPool& StraightPool() const { return *m_StraightPool; }

private:
    // Shared with the instances' stop actions, which outlive nothing but may
    // run after the creator is gone.
    std::shared_ptr<ProjectileWeaponDefaultObjectPool> m_DefaultPool;
    std::shared_ptr<ProjectileWeaponStraightObjectPool> m_StraightPool;
};

} // namespace Quarn::Presentation::Battle::View
