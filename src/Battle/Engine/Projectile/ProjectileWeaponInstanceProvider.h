#pragma once
// Makes the projectiles of a shot ready to place: rented for the move data's
// flight kind, initialised with the volley's damage and push, on the
// shooter's side's object layer, and with its collider switched off once the
// game is won or lost, so that what is still in flight hits nothing after the
// verdict.
// Main thread only.

#include "src/Battle/Engine/Rate/PartRate.h"

#include "engine/core/Handle.h"

#include <cstdint>
#include <memory>

namespace AppBattle {
class IEventBus;
namespace Units {
class DamageCalculator;
} // namespace Units
} // namespace AppBattle

namespace Quarn::Domain::Battle::Model {
class IProjectileWeaponMoveData;
} // namespace Quarn::Domain::Battle::Model

namespace Quarn::Presentation::Battle::View {

class ProjectileWeapon;
class ProjectileWeaponInstanceCreator;

class ProjectileWeaponInstanceProvider {
public:
    explicit ProjectileWeaponInstanceProvider(std::shared_ptr<AppBattle::IEventBus> eventBus);
    ~ProjectileWeaponInstanceProvider();

    // Null when no instance could be made.
    Engine::Handle<ProjectileWeapon> Create(const Domain::Battle::Model::IProjectileWeaponMoveData& moveData,
                                            float flyingDistance,
                                            const AppBattle::Units::DamageCalculator& damageCalculator,
                                            std::int32_t knockBackAttack, PartRate knockBackHorizontalRate,
                                            bool isEnemy);

    const ProjectileWeaponInstanceCreator& Creator() const { return *m_Creator; }

private:
    std::unique_ptr<ProjectileWeaponInstanceCreator> m_Creator;
    std::shared_ptr<AppBattle::IEventBus> m_EventBus;
};

} // namespace Quarn::Presentation::Battle::View
