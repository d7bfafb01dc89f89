#pragma once
// The battle's projectile driver: answers every unit shot of the battle event
// bus with the shooter's projectiles, parented to the lane's projectile layer.
// A ballistic volley fires ShotCount arcs, each ShotAttenuationValue shorter
// than the one before; a straight shot fires one. A shot of an unknown flight
// kind is logged and fires nothing; so is a ballistic volley whose launch is
// (nearly) flat or upright, which would need an unbounded launch power. A
// projectile that cannot be placed (the fire point is gone) goes back to its
// pool at once.
//
// Built by the unit manager when it starts; listens for the rest of the
// battle. Main thread only.

#include "engine/core/Handle.h"
#include "engine/rx/Disposable.h"

#include <memory>
#include <string_view>

namespace Engine {
class RectTransform;
class Transform;
} // namespace Engine

namespace AppBattle::Units {
class UnitShotData;
} // namespace AppBattle::Units

namespace Quarn::Domain::Usecase {
class IUnitShotData;
} // namespace Quarn::Domain::Usecase

namespace Quarn::Presentation::Battle::View {

class ProjectileWeapon;
class ProjectileWeaponInstanceProvider;

class ProjectileWeaponManager {
public:
    static constexpr std::string_view UnknownTypeError = "指定のタイプは軌道が実装されてません。";
    // Below this |sin r × cos r| a ballistic launch at rotation r is not shot.
    static constexpr float MinimumSineCosine = 1.0e-3f;

    explicit ProjectileWeaponManager(Engine::Handle<Engine::RectTransform> parent);
    ~ProjectileWeaponManager();
    ProjectileWeaponManager(const ProjectileWeaponManager&) = delete;
    ProjectileWeaponManager& operator=(const ProjectileWeaponManager&) = delete;

    void OnUnitShot(const std::shared_ptr<Quarn::Domain::Usecase::IUnitShotData>& shot);

    const ProjectileWeaponInstanceProvider& Provider() const { return *m_Provider; }

private:
    void ShotDefault(const AppBattle::Units::UnitShotData& shot);
    void ShotStraight(const AppBattle::Units::UnitShotData& shot);
    // Parents, scales, places and shoots; returns an unplaceable one to its pool.
    void Launch(const Engine::Handle<ProjectileWeapon>& projectile, const Engine::Handle<Engine::Transform>& firePoint,
                bool flipped) const;

    Engine::Handle<Engine::RectTransform> m_Parent;
    std::unique_ptr<ProjectileWeaponInstanceProvider> m_Provider;
    Rx::Disposable m_UnitShot;
};

} // namespace Quarn::Presentation::Battle::View
