/*
 * Reuses projectile objects, with the active flag of the game object as the sole mark of being in
 * use. Rent looks for an inactive instance and activates it, or creates a new one when all are in
 * flight; Return deactivates it. Instances stay in the list throughout, so the pool grows to the
 * largest number in use at once.
 */
#include "src/Battle/Engine/Projectile/ProjectileWeaponObjectPool.h"

#include "src/Battle/Engine/Projectile/ProjectileWeapon.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

#include <algorithm>

namespace Quarn::Presentation::Battle::View {

// Counts flying and idle instances alike, leaving out handles whose object has gone.
std::size_t ProjectileWeaponObjectPool::Count() const {
    return static_cast<std::size_t>(std::count_if(m_Instances.begin(), m_Instances.end(),
                                                  [](const Engine::Handle<ProjectileWeapon>& p) { return !!p; }));
}

Engine::Handle<ProjectileWeapon> ProjectileWeaponObjectPool::Rent() {
    // An instance is gone only with its scene; drop such handles.
    std::erase_if(m_Instances, [](const Engine::Handle<ProjectileWeapon>& p) { return !p; });
    for (const auto& instance : m_Instances) {
        if (!instance->gameObject()->ActiveSelf()) {
            // Activating claims the instance, so the next Rent passes over it.
            instance->gameObject()->SetActive(true);
            return instance;
        }
    }
    return CreateInstance();
}

void ProjectileWeaponObjectPool::Return(const Engine::Handle<ProjectileWeapon>& instance) {
    // The list still holds the instance, so returning it twice does no harm.
    if (instance) instance->gameObject()->SetActive(false);
}

Engine::Handle<ProjectileWeapon> ProjectileWeaponObjectPool::CreateInstance() {
    const auto manager = SceneObjectManager::Instance();
    // Without a scene object manager the template stays empty and takes the same error path as an
    // unknown family.
    const Engine::Template original = manager ? manager->LoadSceneObject(m_Family, {}, false) : Engine::Template();
    if (!original) {
        Engine::Log::Error(Engine::Format("ProjectileWeaponObjectPool: there is no projectile template of family {0}",
                                          static_cast<int>(m_Family)));
        return {};
    }
    const auto object = Engine::Instantiate(original);
    const auto instance = object ? object->GetComponent<ProjectileWeapon>() : Engine::Handle<ProjectileWeapon>();
    if (!instance) {
        Engine::Log::Error(Engine::Format("ProjectileWeaponObjectPool: the template of family {0} has no projectile",
                                          static_cast<int>(m_Family)));
        // The copy is not in the list yet, so it would otherwise stay in the scene with no owner.
        if (object) Engine::Object::Destroy(object);
        return {};
    }
    m_Instances.push_back(instance);
    return instance;
}

} // namespace Quarn::Presentation::Battle::View
