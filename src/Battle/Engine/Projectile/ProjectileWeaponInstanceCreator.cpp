/*
 * Registers two projectile templates assembled in code and hands out projectiles from two pools.
 * Construction creates the pools and registers the templates; Load then picks a pool by flight
 * kind and rents from it. The first hand-out of an instance also ties its OnStop to that pool,
 * which closes the loop: rent, fly, stop, wait inactive for the next rent.
 */
#include "src/Battle/Engine/Projectile/ProjectileWeaponInstanceCreator.h"

#include "src/Battle/Engine/Projectile/ProjectileWeaponDefault.h"
#include "src/Battle/Engine/Projectile/ProjectileWeaponObjectPool.h"
#include "src/Battle/Engine/Projectile/ProjectileWeaponStraight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace Quarn::Presentation::Battle::View {

namespace {

template <class Projectile>
void RegisterTemplate(std::string_view path) {
    // A template already present under this path wins, and the one assembled below is then not
    // used.
    if (Engine::Templates::IsRegistered(path)) return;
    Engine::Templates::Register(std::string(path), [](const Engine::Handle<Engine::GameObject>& root) {
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta(
            {ProjectileWeaponInstanceCreator::DefaultWidth, ProjectileWeaponInstanceCreator::DefaultHeight});
        const auto image = root->AddComponent<Engine::Image>();
        image->SetRaycastTarget(false);
        root->AddComponent<Engine::Rigidbody2D>()->SetBodyType(Engine::RigidbodyType2D::Kinematic);
        const auto collider = root->AddComponent<Engine::BoxCollider2D>();
        // Hits arrive through OnTriggerStay2D, so the box has to be a trigger.
        collider->SetIsTrigger(true);
        collider->SetSize(
            {ProjectileWeaponInstanceCreator::DefaultWidth, ProjectileWeaponInstanceCreator::DefaultHeight});
        root->AddComponent<Projectile>()->SetImage(image);
    });
}

template <class Pool>
Engine::Handle<ProjectileWeapon> RentFrom(const std::shared_ptr<Pool>& pool) {
    const auto instance = pool->Rent();
    if (!instance) return {};
    // An instance only ever goes back to the pool that made it, so the stop
    // action of its first hand-out stays right for every later flight.
    if (!instance->OnStop) {
        // Held weakly because the action is stored in the instance and may run after the pool has
        // gone; lock() then gives null and the stop leaves the object as it is.
        const std::weak_ptr<Pool> owner = pool;
        instance->OnStop = [owner, instance] {
            if (const auto alive = owner.lock()) alive->Return(instance);
        };
    }
    return instance;
}

} // namespace

void ProjectileWeaponInstanceCreator::RegisterTemplates() {
    RegisterTemplate<ProjectileWeaponDefault>(DefaultTemplatePath);
    RegisterTemplate<ProjectileWeaponStraight>(StraightTemplatePath);
}

ProjectileWeaponInstanceCreator::ProjectileWeaponInstanceCreator()
    : m_DefaultPool(std::make_shared<ProjectileWeaponDefaultObjectPool>()),
      m_StraightPool(std::make_shared<ProjectileWeaponStraightObjectPool>()) {
    RegisterTemplates();
}

ProjectileWeaponInstanceCreator::~ProjectileWeaponInstanceCreator() = default;

Engine::Handle<ProjectileWeapon> ProjectileWeaponInstanceCreator::Load(Domain::Battle::Model::ProjectileType type) {
    if (type == Domain::Battle::Model::ProjectileType::Default) return RentFrom(m_DefaultPool);
    // The manager turns unknown kinds away before asking for a projectile, so from there only
    // Straight gets here.
    return RentFrom(m_StraightPool);
}

} // namespace Quarn::Presentation::Battle::View
