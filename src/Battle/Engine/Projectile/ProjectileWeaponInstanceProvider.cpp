/*
 * Turns a shooter's move data into an initialised projectile on the right object layer. Create
 * rents through the creator, which picks the pool by flight kind, then initialises, sets the layer
 * and, for an instance without them, subscribes to the game's win and loss. The caller still has
 * to place the projectile and call Shot.
 */
#include "src/Battle/Engine/Projectile/ProjectileWeaponInstanceProvider.h"

#include "src/Battle/Engine/Event/IEventBus.h"
#include "src/Battle/Engine/Projectile/ProjectileWeapon.h"
#include "src/Battle/Engine/Projectile/ProjectileWeaponInstanceCreator.h"
#include "src/Battle/Engine/Projectile/ProjectileWeaponMoveData.h"
#include "src/Battle/Engine/Units/LanePhysics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"

#include <utility>

namespace Quarn::Presentation::Battle::View {

ProjectileWeaponInstanceProvider::ProjectileWeaponInstanceProvider(std::shared_ptr<AppBattle::IEventBus> eventBus)
    : m_Creator(std::make_unique<ProjectileWeaponInstanceCreator>()), m_EventBus(std::move(eventBus)) {}

// Defined here, where the creator's type is complete, as the unique_ptr needs that to delete it.
ProjectileWeaponInstanceProvider::~ProjectileWeaponInstanceProvider() = default;

Engine::Handle<ProjectileWeapon>
ProjectileWeaponInstanceProvider::Create(const Domain::Battle::Model::IProjectileWeaponMoveData& moveData,
                                         float flyingDistance,
                                         const AppBattle::Units::DamageCalculator& damageCalculator,
                                         std::int32_t knockBackAttack, PartRate knockBackHorizontalRate, bool isEnemy) {
    const auto instance = m_Creator->Load(moveData.ProjectileType());
    if (!instance) return {};
    instance->Initialize(moveData.Speed(), moveData.LaunchAngle(), flyingDistance, damageCalculator, knockBackAttack,
                         knockBackHorizontalRate, isEnemy, moveData.ShotImageName());
    // Set on every hand-out, since both sides share the pools: an instance that last flew for an
    // ally may now fly for an enemy.
    instance->gameObject()->SetLayer(isEnemy ? AppBattle::Units::LanePhysics::EnemyLayer
                                             : AppBattle::Units::LanePhysics::AllyLayer);
    if (m_EventBus && !instance->HasGameEndSubscription()) {
        // One subscription per instance, made at its first hand-out: the pools
        // belong to this battle, so it stays right for every later one.
        const auto disable = [instance](Rx::Unit) {
            // The subscription may fire after the object has gone with its scene, hence the test
            // of the handle.
            if (instance) instance->BoxCollider()->SetEnabled(false);
        };
        auto onWin = m_EventBus->OnGameWin().Subscribe(disable);
        instance->SetGameEndSubscriptions(std::move(onWin), m_EventBus->OnGameLose().Subscribe(disable));
    }
    return instance;
}

} // namespace Quarn::Presentation::Battle::View
